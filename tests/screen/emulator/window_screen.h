// The editor started with the window on a pseudo-terminal, and what the
// emulator shows of it: the rows of the window, the pointer's cells, the
// status row and the prompt.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/emulated_editor.h"
#include "support/scratch_directory.h"

namespace window_test {

constexpr int Rows = 24;
constexpr int Columns = 80;
constexpr int Dialogue = 8;
constexpr int StatusRowAt = Rows - Dialogue - 1;

// The editor started on a file named notes.txt holding the text, by default
// with the window over 8 rows of dialogue; an argument notes.txt the start
// names is that file.
class Window {
 public:
  explicit Window(const std::string& text, EmulatedStart start = {}) : files_("window") {
    const std::string name = (files_.Path() / "notes.txt").string();
    std::ofstream(name, std::ios::binary) << text;
    if (start.Arguments.empty()) start.Arguments = {"vink", "/SCROLL:" + std::to_string(Dialogue), "notes.txt"};
    for (std::string& argument : start.Arguments) {
      if (argument == "notes.txt") argument = name;
    }
    run_.emplace(start);
  }
  EmulatedEditor& Run() { return *run_; }
  const VirtualTerminal& Screen() const { return run_->Screen(); }

 private:
  ScratchDirectory files_;
  std::optional<EmulatedEditor> run_;
};

inline bool AtPrompt(const VirtualTerminal& screen) { return screen.Row(screen.Rows() - 1) == "*"; }

inline std::string StatusRow(const VirtualTerminal& screen, int row = StatusRowAt) { return screen.Row(row); }

// The screen shows the rows from the top, the status row (reverse video,
// naming the file) and the prompt on the last row.
inline testing::AssertionResult ShowsWindow(const VirtualTerminal& screen, const std::vector<std::string>& rows,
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
inline std::vector<std::pair<int, int>> ReverseCells(const VirtualTerminal& screen, int statusRow = StatusRowAt) {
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
inline testing::AssertionResult Runs(Window& window, const std::string& keys, const std::vector<std::string>& rows,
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

}  // namespace window_test
