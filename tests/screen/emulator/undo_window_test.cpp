// ^_ with the window on: the window shows the text and the pointer as they
// were before the string taken back, and the dialogue says what it was.
#include <gtest/gtest.h>

#include "screen/emulator/window_screen.h"

namespace {

using namespace window_test;

TEST(UndoInTheWindow, ShowsTheTextAsBeforeTheString) {
  Window window("one\ntwo\n");
  ASSERT_TRUE(window.Run().WaitUntil(AtPrompt)) << window.Screen().Text();
  ASSERT_TRUE(window.Run().Type("LK\x1b\x1b"));
  ASSERT_TRUE(window.Run().WaitUntil([](const VirtualTerminal& s) {
    return AtPrompt(s) && ShowsWindow(s, {"one", ""});
  })) << window.Screen().Text();
  ASSERT_TRUE(window.Run().Type("\x1f"));
  EXPECT_TRUE(window.Run().WaitUntil([](const VirtualTerminal& s) {
    return AtPrompt(s) && ShowsWindow(s, {"one", "two"}) && ReverseCells(s) == Cells{{0, 0}};
  })) << window.Screen().Text();
  EXPECT_TRUE(window.Run().WaitForText("%Undone: LK$$")) << window.Screen().Text();
}

}  // namespace
