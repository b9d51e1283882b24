// What a user sees of a typed ESC at the prompt: a `$` that stands out from
// a typed `$`, in reverse video or bold where the terminal has them, and a
// plain one where it has neither.
#include <gtest/gtest.h>

#include "support/emulated_editor.h"

namespace {

bool StandsOut(const VirtualTerminal& screen, int column) {
  return screen.Reverse(0, column) || screen.Bold(0, column);
}

bool ShowsTheAnswer(const VirtualTerminal& screen) { return screen.Row(1) == "*"; }

// Types I, a dollar sign and two ESCs at the first prompt.
void TypeADollarAndTwoEscapes(EmulatedEditor& run) {
  ASSERT_TRUE(run.WaitForText("*"));
  ASSERT_TRUE(run.Type("I$\x1b\x1b"));
  ASSERT_TRUE(run.WaitUntil(ShowsTheAnswer)) << run.Screen().Text();
  EXPECT_EQ(run.Screen().Row(0), "*I$$$");
}

TEST(TypedEscape, StandsOutFromATypedDollarWhereTheTerminalHasStandout) {
  EmulatedEditor run({.Term = "xterm-256color"});
  TypeADollarAndTwoEscapes(run);
  EXPECT_FALSE(StandsOut(run.Screen(), 2));
  EXPECT_TRUE(StandsOut(run.Screen(), 3));
  EXPECT_TRUE(StandsOut(run.Screen(), 4));
  EXPECT_FALSE(run.Screen().Reverse(1, 0));
}

TEST(TypedEscape, IsAPlainDollarWhereTheTerminalHasNoStandout) {
  EmulatedEditor run({.Term = "dumb"});
  TypeADollarAndTwoEscapes(run);
  for (int column = 0; column < 5; ++column) EXPECT_FALSE(StandsOut(run.Screen(), column)) << column;
}

}  // namespace
