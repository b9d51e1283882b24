// The key queue holds 4096 bytes of one read from the terminal. Command
// strings typed in one write of exactly that many keys, one more and one
// fewer arrive whole and in order; so does a paste of a hundred times that
// many, for which the command buffer grows. Past the text limit such a paste
// is refused: the editor reads it to its end, so that nothing of it is left
// to whatever reads the terminal next, and goes on.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/child_process.h"
#include "host/terminal_mode.h"
#include "support/paste_markers.h"
#include "support/scratch_directory.h"

namespace {

using host_test::ChildProcess;

constexpr std::size_t QueueSize = 4096;

// The keys: an insertion of n - 6 x and Z=, n keys in all.
class KeyQueueLimits : public ::testing::TestWithParam<std::size_t> {
 protected:
  // Types the keys at the first prompt: the editor shows the insertion, its
  // count and the next prompt, and nothing else.
  void TypeTheInsertion(const std::string& keys) {
    ASSERT_TRUE(editor_.WaitForOutput(PasteOn + "*")) << editor_.Out();
    promptAt_ = editor_.Out().size();
    ASSERT_TRUE(editor_.Type(keys));
    EXPECT_TRUE(editor_.WaitForOutput(shown_, promptAt_)) << editor_.Out().substr(promptAt_, 200);
    EXPECT_EQ(editor_.Out().substr(promptAt_), shown_);
  }

  const std::string text_ = std::string(GetParam() - 6, 'x');
  const std::string shown_ = "I" + text_ + "$Z=$$\r\n" + std::to_string(text_.size()) + "\r\n*";
  ScratchDirectory directory_{"keys"};
  ChildProcess editor_{VINKX_BINARY, directory_.Path().c_str(), host_test::LineMode()};
  std::size_t promptAt_ = 0;
};

TEST_P(KeyQueueLimits, AWriteOfKeysArrivesWholeAndInOrder) {
  const std::string keys = "I" + text_ + "\x1bZ=\x1b\x1b";
  ASSERT_EQ(keys.size(), GetParam());
  ASSERT_NO_FATAL_FAILURE(TypeTheInsertion(keys));
  // The inserted text would be lost: the first ^C^C asks, the second leaves.
  ASSERT_TRUE(editor_.Type("\x03\x03\x03\x03"));
  EXPECT_TRUE(host_test::ExitedWith(editor_.WaitForExit(), 0));
}

// The same keys pasted but for the two ESCs that run them, which are typed
// after the paste: the paste markers take 12 bytes, so that with n around
// the queue size the closing marker is split between two reads of the
// terminal.
TEST_P(KeyQueueLimits, APasteArrivesWholeWhereverItsEndFalls) {
  ASSERT_NO_FATAL_FAILURE(TypeTheInsertion(Pasted("I" + text_ + "\x1bZ=") + "\x1b\x1b"));
  ASSERT_TRUE(editor_.Type("1=\x1b\x1b"));
  EXPECT_TRUE(editor_.WaitForOutput(shown_ + "1=$$\r\n1\r\n*", promptAt_))
      << editor_.Out().substr(promptAt_ + GetParam());
}

INSTANTIATE_TEST_SUITE_P(AroundTheQueueSize, KeyQueueLimits,
                         ::testing::Values(QueueSize - 12, QueueSize - 8, QueueSize - 6, QueueSize - 1, QueueSize,
                                           QueueSize + 1, 3 * QueueSize + 7),
                         ::testing::PrintToStringParamName());

// A hundred queues of x pasted into one insertion, then Z=, run by the two
// ESCs typed after the paste, with the given environment; the editor shows
// `answer` after the echo, then computes the next string, Z=, as `next`, and
// leaves at ^C^C, which asks first (and is then given again) when the paste
// changed the text. Empty when all went so, else what went otherwise.
std::string PasteAHundredQueues(const std::vector<std::pair<std::string, std::string>>& environment,
                                const std::string& answer, const std::string& next, bool changed) {
  ScratchDirectory directory("keys");
  ChildProcess editor(VINKX_BINARY, directory.Path().c_str(), host_test::LineMode(), false, {}, environment);
  if (!editor.WaitForOutput(PasteOn + "*")) return "no prompt: " + editor.Out();
  const std::size_t promptAt = editor.Out().size();
  const std::string text(100 * QueueSize, 'x');
  if (!editor.Type(Pasted("I" + text + "\x1bZ=") + "\x1b\x1b", 30000)) return "keys not taken";
  const std::string shown = "I" + text + "$Z=$$\r\n" + answer + "*Z=$$\r\n" + next + "*";
  const std::size_t echoEnd = promptAt + text.size();
  if (!editor.Type("Z=\x1b\x1b") || !editor.WaitForOutput(shown, promptAt, 30000)) {
    return "shown after the paste: " + editor.Out().substr(echoEnd);
  }
  editor.Type("\x03\x03");
  if (changed) {
    if (!editor.WaitForOutput("^C^C again leaves without it\r\n*", echoEnd))
      return "no question: " + editor.Out().substr(echoEnd);
    editor.Type("\x03\x03");
  }
  if (!host_test::ExitedWith(editor.WaitForExit(), 0)) return "no exit: " + editor.Out().substr(echoEnd);
  return "";
}

TEST(KeyQueueOverrun, AHundredTimesTheQueueArrivesAsOneString) {
  const std::string count = std::to_string(100 * QueueSize) + "\r\n";
  EXPECT_EQ(PasteAHundredQueues({}, count, count, true), "");
}

TEST(KeyQueueOverrun, APastePastTheTextLimitIsReadToItsEndAndTheEditorGoesOn) {
  EXPECT_EQ(PasteAHundredQueues({{"VINKX_TEXT_LIMIT", std::to_string(3 * QueueSize)}}, "?MEM   Memory overflow\r\n",
                                "0\r\n", false),
            "");
}

}  // namespace
