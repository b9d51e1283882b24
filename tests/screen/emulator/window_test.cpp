// The window through the real program on a pseudo-terminal, as a terminal
// emulator shows it: the text around the pointer at the top with the
// character after the pointer in reverse video, the status row, and the
// dialogue scrolling in the rows below; how it follows edits, moves, resizes
// and redraws; and what each kind of terminal shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen/emulator/window_screen.h"

namespace {

using namespace window_test;

TEST(TheWindow, ShowsTheTextThePointerTheStatusRowAndTheDialogue) {
  Window window("one\ntwo\nthree\n");
  ASSERT_TRUE(window.Run().WaitUntil([](const VirtualTerminal& s) {
    return AtPrompt(s) && ShowsWindow(s, {"one", "two", "three"});
  })) << window.Screen().Text();
  const VirtualTerminal& screen = window.Screen();
  EXPECT_TRUE(screen.AlternateScreen());
  EXPECT_EQ(ReverseCells(screen), (Cells{{0, 0}}));
  EXPECT_NE(StatusRow(screen).find("line 1/4"), std::string::npos) << StatusRow(screen);
  EXPECT_NE(StatusRow(screen).find(".=0 Z=14"), std::string::npos) << StatusRow(screen);
  for (int row = 3; row < StatusRowAt; ++row) EXPECT_EQ(screen.Row(row), "") << row;
  EXPECT_EQ(screen.Row(Rows - 1), "*");
  EXPECT_EQ(screen.CursorRow(), Rows - 1);
  EXPECT_EQ(screen.CursorColumn(), 1);
}

struct Edit {
  const char* Name;
  const char* Text;  // of the file
  std::string Keys;  // a command string, typed at the prompt
  std::vector<std::string> Rows;
  Cells Pointer;
  const char* Status;  // a part of the status row
};

class WindowAfter : public testing::TestWithParam<Edit> {};

TEST_P(WindowAfter, ShowsTheTextAndThePointer) {
  const Edit& edit = GetParam();
  Window window(edit.Text, {.Environment = {{"LC_ALL", "C.UTF-8"}}});
  ASSERT_TRUE(window.Run().WaitUntil(AtPrompt)) << window.Screen().Text();
  EXPECT_TRUE(Runs(window, edit.Keys, edit.Rows, edit.Pointer, edit.Status));
}

const std::string LongLine(100, 'x');

// clang-format off
INSTANTIATE_TEST_SUITE_P(Edits, WindowAfter, testing::Values(
    Edit{"Insert", "one\ntwo\n", "Inew \x1b\x1b", {"new one", "two"}, {{0, 4}}, "line 1/3 == .=4 Z=12"},
    Edit{"InsertLines", "one\n", "ZJIa\nb\n\x1b\x1b", {"one", "a", "b", ""}, {{3, 0}}, "line 4/4"},
    Edit{"Deletion", "one\ntwo\nthree\n", "L2D\x1b\x1b", {"one", "o", "three"}, {{1, 0}}, "Z=12"},
    Edit{"LineDeletion", "one\ntwo\nthree\n", "LK\x1b\x1b", {"one", "three", ""}, {{1, 0}}, "line 2/3"},
    Edit{"Search", "one\ntwo\nthree\n", "Sre\x1b\x1b", {"one", "two", "three"}, {{2, 4}}, "line 3/4 == .=12"},
    Edit{"Tabs", "a\tb\n\tc\n", "L\x1b\x1b", {"a       b", "        c"},
         {{1, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {1, 7}}, "line 2/3"},
    Edit{"ControlCharacters", "a\x01" "b\x1b" "c\n", "C\x1b\x1b", {"a^Ab$c"}, {{0, 1}, {0, 2}}, ".=1"},
    Edit{"LongLine", "", "I" + LongLine + "\ny\x1bJ\x1b\x1b", {std::string(80, 'x'), std::string(20, 'x'), "y"},
         {{0, 0}}, "line 1/2"},
    Edit{"WideCharacters", "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\n", "3C\x1b\x1b",
         {"\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e"}, {{0, 2}}, ".=3"},
    Edit{"EmptyBuffer", "one\ntwo\n", "HK\x1b\x1b", {"", ""}, {{0, 0}}, "line 1/1 == .=0 Z=0"},
    Edit{"NextPage", "one\n\ftwo\n", "P\x1b\x1b", {"two", ""}, {{0, 0}}, "Z=4 == page 2 "}),
    [](const testing::TestParamInfo<Edit>& param) { return std::string(param.param.Name); });
// clang-format on

}  // namespace
