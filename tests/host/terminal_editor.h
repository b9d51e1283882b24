// A test fixture with the editor on a pseudo-terminal, in a scratch
// directory of its own: started at its first prompt, typed to, and what it
// shows after that prompt compared as it grows.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/child_process.h"
#include "host/terminal_mode.h"
#include "support/paste_markers.h"
#include "support/scratch_directory.h"

namespace host_test {

class EditorAtATerminal : public ::testing::Test {
 protected:
  // The scratch directory is named after the word.
  explicit EditorAtATerminal(const std::string& word) : scratch_(word) {}

  // Starts `program` with the arguments and the environment additions (run
  // as a shell's job with job control) and waits for its first prompt, which follows the switch to
  // bracketed paste; the mode the terminal starts in is kept in before_
  // (read back from the terminal, it could already be the editor's own).
  ChildProcess& Start(const std::vector<std::string>& arguments = {}, const char* program = VINKX_BINARY,
                      bool jobControl = false,
                      const std::vector<std::pair<std::string, std::string>>& environment = {}) {
    before_ = LineMode();
    editor_.emplace(program, directory_.c_str(), before_, jobControl, arguments, environment);
    EXPECT_TRUE(editor_->WaitForOutput(PasteOn + "*")) << "no prompt; output: " << editor_->Out();
    promptAt_ = editor_->Out().size();
    shownSoFar_.clear();
    return *editor_;
  }

  // Types keys and waits for the output after the first prompt to read `shown`.
  void TypeAndExpect(std::string_view keys, const std::string& shown) {
    ASSERT_TRUE(editor_->Type(keys));
    const std::string expected = shownSoFar_ + shown;
    editor_->WaitForOutput(expected, promptAt_ - 1, 2000);
    EXPECT_EQ(editor_->Out().substr(promptAt_), expected);
    shownSoFar_ = expected;
  }

  bool ModeIsPutBack() { return SameMode(before_, ModeOf(editor_->Terminal())); }

  ScratchDirectory scratch_;
  const std::string directory_ = scratch_.Path().string();
  std::optional<ChildProcess> editor_;
  termios before_ = {};
  std::size_t promptAt_ = 0;
  std::string shownSoFar_;
};

}  // namespace host_test
