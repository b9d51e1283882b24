// Starting the editor from a shell's terminal with a file to edit: the file
// comes back after EX with the terminal as it was, and the editor serves git
// as the editor of a commit message.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "host/child_process.h"
#include "host/terminal_mode.h"
#include "support/paste_markers.h"
#include "support/scratch_directory.h"
#include "support/whole_files.h"

namespace {

namespace fs = std::filesystem;
using host_test::ChildProcess;
using host_test::ExitedWith;

// The standard output of a shell command, or nothing when it failed.
std::string OutputOf(const std::string& command) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return output;
  char chunk[4096];
  for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) output.append(chunk, got);
  return pclose(pipe) == 0 ? output : std::string();
}

class StartOnTerminal : public testing::Test {
 protected:
  ScratchDirectory scratch_{"start"};
  const fs::path directory_ = scratch_.Path();
};

TEST_F(StartOnTerminal, EditsTheFileNamedAndGivesTheTerminalBack) {
  WriteWholeFile(directory_ / "notes.txt", "first line\n");
  // The mode the terminal starts in: read back from the terminal, it could
  // already be the editor's own.
  const termios before = host_test::LineMode();
  ChildProcess editor(VINKX_BINARY, directory_.c_str(), before, false, {"vink", "notes.txt"});
  ASSERT_TRUE(editor.WaitForOutput(PasteOn + "*")) << "no prompt; output: " << editor.Out();
  EXPECT_EQ(host_test::RawModeFaults(host_test::ModeOf(editor.Terminal()), true), "");
  ASSERT_TRUE(editor.Type("HT\x1b\x1b"));
  EXPECT_TRUE(editor.WaitForOutput("HT$$\r\nfirst line\r\n*")) << editor.Out();
  ASSERT_TRUE(editor.Type("ZJIsecond line\n\033EX\033\033"));
  EXPECT_TRUE(ExitedWith(editor.WaitForExit(), 0));
  EXPECT_TRUE(host_test::SameMode(before, host_test::ModeOf(editor.Terminal())));
  EXPECT_EQ(ReadWholeFile(directory_ / "notes.txt"), "first line\nsecond line\n");
  EXPECT_EQ(ReadWholeFile(directory_ / "notes.bak"), "first line\n");
  EXPECT_EQ(ReadWholeFile(directory_ / "vink0.tmp"), "notes.txt");
}

// git runs in a scratch repository with no configuration but the
// repository's own, and starts the launcher on the message file.
TEST_F(StartOnTerminal, GitCommitsTheMessageTypedInTheEditor) {
  if (std::system("git --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "git is not installed";
  const std::string git = "cd '" + directory_.string() + "' && HOME=. XDG_CONFIG_HOME=. GIT_CONFIG_NOSYSTEM=1 git ";
  WriteWholeFile(directory_ / "notes.txt", "x\n");
  for (const char* step : {"init -q", "config user.name Tester", "config user.email tester@example.com",
                           "config commit.gpgsign false", "add notes.txt"}) {
    ASSERT_EQ(std::system((git + step).c_str()), 0) << step;
  }
  const std::string editorCommand = std::string(VINKX_LAUNCHER) + " /NOMEMORY";
  const termios before = host_test::LineMode();
  ChildProcess commit("git", directory_.c_str(), before, false, {"commit", "-q"},
                      {{"GIT_EDITOR", editorCommand},
                       {"HOME", directory_.string()},
                       {"XDG_CONFIG_HOME", directory_.string()},
                       {"GIT_CONFIG_NOSYSTEM", "1"}});
  ASSERT_TRUE(commit.WaitForOutput(PasteOn + "*")) << "no prompt; output: " << commit.Out();
  ASSERT_TRUE(commit.Type("JIA subject typed in the editor\n\nA line of its body.\n\033EX\033\033"));
  EXPECT_TRUE(ExitedWith(commit.WaitForExit(), 0)) << commit.Out();
  EXPECT_TRUE(host_test::SameMode(before, host_test::ModeOf(commit.Terminal())));
  const std::string object = OutputOf(git + "cat-file commit HEAD");
  const std::size_t body = object.find("\n\n");
  ASSERT_NE(body, std::string::npos) << object;
  EXPECT_EQ(object.substr(body + 2), "A subject typed in the editor\n\nA line of its body.\n");
  EXPECT_FALSE(fs::exists(directory_ / "vink0.tmp"));
}

}  // namespace
