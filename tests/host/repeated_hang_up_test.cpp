// A closed terminal sends the hang-up twice: once from the shell and once
// more from the system as the shell leaves. The second must not end the
// editor before the first has kept the unsaved text.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "host/child_process.h"
#include "host/terminal_mode.h"
#include "support/whole_files.h"

namespace {

using host_test::ChildProcess;
using host_test::ExitedWith;

class RepeatedHangUp : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/vinkx-hang-up-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    directory_ = pattern;
  }

  void TearDown() override { std::filesystem::remove_all(directory_); }

  std::string PathOf(const std::string& name) const { return directory_ + "/" + name; }

  std::string directory_;
};

// The editor waits in the opening of a FIFO that nobody writes: the first
// hang-up is noted there, the second arrives before any safe point. The
// text is kept beside the file being read.
TEST_F(RepeatedHangUp, TheSecondHangUpStillLetsTheTextBeKept) {
  ASSERT_EQ(mkfifo(PathOf("fifo").c_str(), 0600), 0);
  ChildProcess editor(VINKX_BINARY, directory_.c_str(), host_test::LineMode());
  ASSERT_TRUE(editor.WaitForOutput("*"));
  ASSERT_TRUE(editor.Type("Inew text\n\x1b" "ERfifo\x1b\x1b"));
  ASSERT_TRUE(editor.WaitForOutput("ERfifo$$"));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  ASSERT_EQ(kill(editor.Pid(), SIGHUP), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  ASSERT_EQ(kill(editor.Pid(), SIGHUP), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  const int writer = open(PathOf("fifo").c_str(), O_WRONLY | O_NONBLOCK);
  ASSERT_GE(writer, 0) << "the editor no longer waits for the FIFO";
  close(writer);
  const std::optional<int> ended = editor.WaitForExit();
  ASSERT_TRUE(ended) << "still running; output: " << editor.Out();
  EXPECT_TRUE(ExitedWith(ended, 128 + SIGHUP)) << "wait status " << *ended;
  EXPECT_EQ(ReadWholeFile(PathOf("fifo.save")), "new text\n") << editor.Out();
}

}  // namespace
