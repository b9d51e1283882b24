// The key queue holds 4096 bytes of one read from the terminal. Command
// strings typed in one write of exactly that many keys, one more and one
// fewer arrive whole and in order; a hundred times that many keys overflow
// the command buffer, which ends the editor with status 1 and the terminal
// given back.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "host/child_process.h"
#include "host/terminal_mode.h"

namespace {

using host_test::ChildProcess;

constexpr std::size_t QueueSize = 4096;
const std::string PasteOn = "\x1b[?2004h";
const std::string PasteOff = "\x1b[?2004l";

class Directory {
 public:
  Directory() {
    char pattern[] = "/tmp/vinkx-keys-XXXXXX";
    if (mkdtemp(pattern) != nullptr) path_ = pattern;
  }
  ~Directory() {
    if (!path_.empty()) std::filesystem::remove_all(path_);
  }
  const char* Path() const { return path_.c_str(); }

 private:
  std::string path_;
};

class KeyQueueLimits : public ::testing::TestWithParam<std::size_t> {};

// The keys: an insertion of n - 6 x and Z=, n keys in all.
TEST_P(KeyQueueLimits, AWriteOfKeysArrivesWholeAndInOrder) {
  const std::size_t n = GetParam();
  const std::string text(n - 6, 'x');
  Directory directory;
  ChildProcess editor(VINKX_BINARY, directory.Path(), host_test::LineMode());
  ASSERT_TRUE(editor.WaitForOutput(PasteOn + "*")) << editor.Out();
  const std::size_t promptAt = editor.Out().size();
  const std::string keys = "I" + text + "\x1bZ=\x1b\x1b";
  ASSERT_EQ(keys.size(), n);
  ASSERT_TRUE(editor.Type(keys));
  const std::string shown = "I" + text + "$Z=$$\r\n" + std::to_string(n - 6) + "\r\n*";
  EXPECT_TRUE(editor.WaitForOutput(shown, promptAt)) << editor.Out().substr(promptAt, 200);
  EXPECT_EQ(editor.Out().substr(promptAt), shown);
  // The inserted text would be lost: the first ^C^C asks, the second leaves.
  ASSERT_TRUE(editor.Type("\x03\x03\x03\x03"));
  EXPECT_TRUE(host_test::ExitedWith(editor.WaitForExit(), 0));
}

// The same keys pasted: the paste markers around them take 12 bytes, so
// that with n around the queue size the closing marker is split between
// two reads of the terminal.
TEST_P(KeyQueueLimits, APasteArrivesWholeWhereverItsEndFalls) {
  const std::size_t n = GetParam();
  const std::string text(n - 6, 'x');
  Directory directory;
  ChildProcess editor(VINKX_BINARY, directory.Path(), host_test::LineMode());
  ASSERT_TRUE(editor.WaitForOutput(PasteOn + "*")) << editor.Out();
  const std::size_t promptAt = editor.Out().size();
  ASSERT_TRUE(editor.Type("\x1b[200~I" + text + "\x1bZ=\x1b\x1b\x1b[201~"));
  const std::string shown = "I" + text + "$Z=$$\r\n" + std::to_string(n - 6) + "\r\n*";
  EXPECT_TRUE(editor.WaitForOutput(shown, promptAt)) << editor.Out().substr(promptAt, 200);
  EXPECT_EQ(editor.Out().substr(promptAt), shown);
  ASSERT_TRUE(editor.Type("1=\x1b\x1b"));
  EXPECT_TRUE(editor.WaitForOutput(shown + "1=$$\r\n1\r\n*", promptAt)) << editor.Out().substr(promptAt + n);
}

INSTANTIATE_TEST_SUITE_P(AroundTheQueueSize, KeyQueueLimits,
                         ::testing::Values(QueueSize - 12, QueueSize - 8, QueueSize - 6, QueueSize - 1, QueueSize,
                                           QueueSize + 1, 3 * QueueSize + 7));

TEST(KeyQueueOverrun, AHundredTimesTheQueueOverflowsTheCommandBufferAndEndsTheEditor) {
  Directory directory;
  const termios before = host_test::LineMode();
  ChildProcess editor(VINKX_BINARY, directory.Path(), before);
  ASSERT_TRUE(editor.WaitForOutput(PasteOn + "*")) << editor.Out();
  // The editor ends while keys are still being written, a queue's worth at a
  // time; what is left unread stays with the terminal.
  std::optional<int> status;
  ASSERT_TRUE(editor.Type("I"));
  for (std::size_t sent = 0; sent < 100 * QueueSize && !(status = editor.WaitForExit(0)); sent += QueueSize) {
    editor.Type(std::string(QueueSize, 'x'), 1000);
  }
  if (!status) status = editor.WaitForExit();
  ASSERT_TRUE(status) << "still running";
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1) << "wait status " << *status;
  EXPECT_EQ(host_test::ModeDifferences(before, host_test::ModeOf(editor.Terminal())), "");
  // Keys written after the end are echoed by the terminal, back in its own mode.
  const std::size_t pasteOff = editor.Out().rfind(PasteOff);
  ASSERT_NE(pasteOff, std::string::npos) << "bracketed paste left on";
  EXPECT_EQ(editor.Out().find_first_not_of("x\a", pasteOff + PasteOff.size()), std::string::npos);
}

}  // namespace
