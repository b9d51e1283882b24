// An alarm set before the editor was started (a watchdog that arms a timer
// and then starts the editor in its place) ends the editor as a SIGALRM sent
// by another process does: it is not the editor's own typed-ahead timer.
#include <gtest/gtest.h>

#include <csignal>
#include <optional>
#include <unistd.h>

#include "host/child_process.h"
#include "support/editor_environment.h"

namespace {

using host_test::ChildProcess;
using host_test::ExitedWith;
using host_test::Keyboard;

TEST(InheritedAlarm, EndsTheEditorWaitingForKeys) {
  ChildProcess editor(Keyboard::Pipe, [] {
    ClearEditorEnvironment();
    alarm(1);
    execl(VINKX_BINARY, VINKX_BINARY, static_cast<char*>(nullptr));
  });
  const std::optional<int> ended = editor.WaitForExit(5000);
  ASSERT_TRUE(ended) << "the alarm did not end the editor";
  EXPECT_TRUE(ExitedWith(ended, 128 + SIGALRM)) << "wait status " << *ended;
}

}  // namespace
