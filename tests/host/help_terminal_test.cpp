// HELP at a terminal: the answer is laid out to the window's width, asked
// anew at each request, and ^C stops it as it stops running commands.
#include <gtest/gtest.h>

#include <sys/ioctl.h>
#include <termios.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "help/help.h"
#include "host/terminal_editor.h"

namespace {

class HelpAtATerminal : public host_test::EditorAtATerminal {
 protected:
  HelpAtATerminal() : EditorAtATerminal("help-pty") {}

  void SetColumns(unsigned short columns) {
    const winsize size = {24, columns, 0, 0};
    ASSERT_EQ(ioctl(editor_->Terminal(), TIOCSWINSZ, &size), 0);
  }
};

std::string Typed(const std::vector<std::string>& lines) {
  std::string typed;
  for (const std::string& line : lines) typed += line + "\r\n";
  return typed;
}

TEST_F(HelpAtATerminal, FollowsTheWidthOfTheWindow) {
  Start();
  const std::vector<std::string> narrow = HelpAnswer(" fs", 40);
  ASSERT_NE(narrow, HelpAnswer(" fs", 80));
  SetColumns(40);
  TypeAndExpect("help fs\r", "help fs\r\n" + Typed(narrow) + "*");
  for (const std::string& line : narrow) EXPECT_LE(line.size(), 40u) << line;
  SetColumns(80);
  TypeAndExpect("help fs\r", "help fs\r\n" + Typed(HelpAnswer(" fs", 80)) + "*");
}

// The output is held (as by a terminal's scroll lock) while the first line
// of the answer is being written, so that the ^C comes while the answer is
// typed; the rest of it is not typed, and the prompt takes keys again. The
// output goes on only after a ^C read as a key typed ahead would have been
// taken for an interrupt too.
TEST_F(HelpAtATerminal, CtrlCStopsTheAnswer) {
  using namespace std::chrono_literals;
  Start();
  TypeAndExpect("help files and pages", "help files and pages");
  ASSERT_EQ(tcflow(editor_->Terminal(), TCOOFF), 0);
  ASSERT_TRUE(editor_->Type("\r"));
  std::this_thread::sleep_for(300ms);
  ASSERT_TRUE(editor_->Type("\x03"));
  std::this_thread::sleep_for(400ms);
  ASSERT_EQ(tcflow(editor_->Terminal(), TCOON), 0);
  const std::vector<std::string> answer = HelpAnswer(" files and pages", 80);
  ASSERT_GT(answer.size(), 2u);
  TypeAndExpect("", "\r\n" + answer.front() + "\r\n*");
  TypeAndExpect("1=\x1b\x1b", "1=$$\r\n1\r\n*");
}

}  // namespace
