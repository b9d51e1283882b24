// The window through the real program on a pseudo-terminal, as a terminal
// emulator shows it: the text around the pointer at the top with the
// character after the pointer in reverse video, the status row, and the
// dialogue scrolling in the rows below; how it follows edits, moves, resizes
// and redraws; and what each kind of terminal shows.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/emulated_editor.h"
#include "support/scratch_directory.h"

namespace {

constexpr int Rows = 24;
constexpr int Columns = 80;
constexpr int Dialogue = 8;
constexpr int StatusRowAt = Rows - Dialogue - 1;

// The editor started with the window on a file holding the text.
class Window {
 public:
  explicit Window(const std::string& text, EmulatedStart start = {}) : files_("window") {
    const std::string name = (files_.Path() / "notes.txt").string();
    std::ofstream(name, std::ios::binary) << text;
    if (start.Arguments.empty()) start.Arguments = {"vink", "/SCROLL:" + std::to_string(Dialogue), name};
    run_.emplace(start);
  }
  EmulatedEditor& Run() { return *run_; }
  const VirtualTerminal& Screen() const { return run_->Screen(); }

 private:
  ScratchDirectory files_;
  std::optional<EmulatedEditor> run_;
};

bool AtPrompt(const VirtualTerminal& screen) { return screen.Row(screen.Rows() - 1) == "*"; }

std::string StatusRow(const VirtualTerminal& screen, int row = StatusRowAt) { return screen.Row(row); }

// The screen shows the rows from the top, the status row (reverse video,
// naming the file) and the prompt on the last row.
testing::AssertionResult ShowsWindow(const VirtualTerminal& screen, const std::vector<std::string>& rows,
                                     int statusRow = StatusRowAt) {
  for (std::size_t r = 0; r < rows.size(); ++r) {
    if (screen.Row(static_cast<int>(r)) != rows[r]) {
      return testing::AssertionFailure() << "row " << r << " is \"" << screen.Row(static_cast<int>(r)) << "\"\n"
                                         << screen.Text();
    }
  }
  if (!screen.Reverse(statusRow, 0) || StatusRow(screen, statusRow).find("notes.txt") == std::string::npos) {
    return testing::AssertionFailure() << "no status row at " << statusRow << "\n" << screen.Text();
  }
  return testing::AssertionSuccess();
}

// The cells in reverse video above the status row: where the pointer is.
std::vector<std::pair<int, int>> ReverseCells(const VirtualTerminal& screen, int statusRow = StatusRowAt) {
  std::vector<std::pair<int, int>> cells;
  for (int row = 0; row < statusRow; ++row) {
    for (int column = 0; column < screen.Columns(); ++column) {
      if (screen.Reverse(row, column)) cells.emplace_back(row, column);
    }
  }
  return cells;
}

using Cells = std::vector<std::pair<int, int>>;

// Types a command string and waits until the window shows the rows, the
// pointer on the cells and the status row the part, with the prompt below.
testing::AssertionResult Runs(Window& window, const std::string& keys, const std::vector<std::string>& rows,
                              const Cells& pointer, const std::string& status) {
  if (!window.Run().Type(keys)) return testing::AssertionFailure() << "the keys were not typed";
  const bool shown = window.Run().WaitUntil([&](const VirtualTerminal& screen) {
    return AtPrompt(screen) && ShowsWindow(screen, rows) && ReverseCells(screen) == pointer &&
           StatusRow(screen).find(status) != std::string::npos;
  });
  if (shown) return testing::AssertionSuccess();
  const VirtualTerminal& screen = window.Screen();
  testing::AssertionResult failure = testing::AssertionFailure() << ShowsWindow(screen, rows).message() << "\n";
  for (const auto& [row, column] : ReverseCells(screen)) failure << "reverse at " << row << "," << column << "\n";
  return failure << screen.Text();
}

TEST(TheWindow, ShowsTheTextThePointerTheStatusRowAndTheDialogue) {
  Window window("one\ntwo\nthree\n");
  ASSERT_TRUE(window.Run().WaitUntil([](const VirtualTerminal& s) {
    return ShowsWindow(s, {"one", "two", "three"});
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
    Edit{"EmptyBuffer", "one\ntwo\n", "HK\x1b\x1b", {"", ""}, {{0, 0}}, "line 1/1 == .=0 Z=0"}),
    [](const testing::TestParamInfo<Edit>& info) { return std::string(info.param.Name); });
// clang-format on

}  // namespace
