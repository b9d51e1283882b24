// The recovery file's bytes are durable before its directory entry is made
// so: an entry that cannot be made durable does not take the text away.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "host/child_process.h"
#include "host/terminal_mode.h"
#include "support/whole_files.h"

namespace {

using host_test::ChildProcess;
using host_test::ExitedWith;

TEST(RecoveryDirectorySync, AFailedSyncOfTheDirectoryKeepsTheRecoveryFile) {
  char pattern[] = "/tmp/vinkx-recovery-sync-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string directory = pattern;
  {
    ChildProcess editor(VINKX_BINARY, directory.c_str(), host_test::LineMode(), false, {},
                        {{"VINKX_FAIL_FILE_CALL", "fsync:1:EIO"}});
    ASSERT_TRUE(editor.WaitForOutput("*"));
    ASSERT_TRUE(editor.Type("Iabc\x1b\x1b"));
    ASSERT_TRUE(editor.WaitForOutput("Iabc$$\r\n*"));
    ASSERT_EQ(kill(editor.Pid(), SIGHUP), 0);
    const std::optional<int> ended = editor.WaitForExit();
    ASSERT_TRUE(ended) << "still running; output: " << editor.Out();
    EXPECT_TRUE(ExitedWith(ended, 128 + SIGHUP)) << "wait status " << *ended;
    EXPECT_EQ(ReadWholeFile(directory + "/vinkx.save"), "abc") << editor.Out() << editor.Err();
  }
  std::filesystem::remove_all(directory);
}

}  // namespace
