// The editor on a pseudo-terminal: the terminal is in raw mode while it runs
// (no echo by the driver, the control keys arrive as keys, Backspace rubs
// out), ^C at the prompt and while commands run, keys in bursts and pastes,
// and the saved mode put back after every way out and while stopped.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <optional>
#include <string>

#include "host/child_process.h"
#include "host/terminal_editor.h"
#include "host/terminal_mode.h"
#include "support/paste_markers.h"

namespace {

using host_test::ChildProcess;
using host_test::ExitedWith;

// What a way out that would lose the changed text of the buffer says first.
std::string LosesTheBuffer(const std::string& way) {
  return "%Leaving now loses the changed text in the buffer: EWname$ and then EX$$ save it, " + way +
         " again leaves without it\r\n";
}

class EditorOnTerminal : public host_test::EditorAtATerminal {
 protected:
  EditorOnTerminal() : EditorAtATerminal("pty") {}

  // At the prompt the interrupt character is a key.
  std::string RawModeFaultsNow() { return host_test::RawModeFaults(host_test::ModeOf(editor_->Terminal()), true); }
};

TEST_F(EditorOnTerminal, EchoesKeysItselfOnlyOnce) {
  Start();
  EXPECT_EQ(RawModeFaultsNow(), "");
  TypeAndExpect("Iab\x1b\x1b", "Iab$$\r\n*");
  TypeAndExpect("HT\x1b\x1b", "HT$$\r\nab*");
}

TEST_F(EditorOnTerminal, ReceivesFlowLiteralQuitAndSuspendKeys) {
  ChildProcess& editor = Start();
  TypeAndExpect("\x13\x11\x16\x0f\x1c", "^S^Q^V^O^\\");
  TypeAndExpect("\x1a\x1a\x1a", "^Z^Z^Z\r\n" + PasteOff);
  EXPECT_TRUE(ExitedWith(editor.WaitForExit(), 0));
}

TEST_F(EditorOnTerminal, BackspaceRubsOut) {
  Start();
  TypeAndExpect("Iabc\x7f\x1b\x1b", "Iabc\b \b$$\r\n*");
  TypeAndExpect("HT\x1b\x1b", "HT$$\r\nab*");
}

// A key that steps the pointer by a line first clears the prompt's line.
const std::string ClearedLine = "\r" + std::string(79, ' ') + "\x1b[1G";

// Enter stores the line end LF alone, as the first key it steps to the next
// line as LF does, and it ends a first line that asks for help.
TEST_F(EditorOnTerminal, EnterStoresALineFeed) {
  Start();
  TypeAndExpect("Iab\rc\x1b\x1b", "Iab\r\nc$$\r\n*");
  TypeAndExpect("Z=J\x1b\x1b", "Z=J$$\r\n4\r\n*");
  TypeAndExpect("\r", ClearedLine + "c*");
  TypeAndExpect(".=\x1b\x1b", ".=$$\r\n3\r\n*");
  TypeAndExpect("help srh\r",
                "help srh\r\nError codes\r\n\r\nSRH\r\n    Message: Search failure \"%s\"\r\n"
                "    Meaning: the text was not found\r\n*");
  TypeAndExpect(".=\x1b\x1b", ".=$$\r\n3\r\n*");
}

// The Delete key rubs out whichever of DEL and BS the exchange makes the
// rubout.
TEST_F(EditorOnTerminal, DeleteKeyRubsOut) {
  Start();
  for (const char* exchange : {"", "2048,0ET\x1b\x1b"}) {
    TypeAndExpect(exchange, std::string(exchange).empty() ? "" : "2048,0ET$$\r\n*");
    TypeAndExpect("HKIab", "HKIab");
    TypeAndExpect("\x1b[3~", "\b \b");
    TypeAndExpect("c\x1b\x1b", "c$$\r\n*");
    TypeAndExpect("Z=HT\x1b\x1b", "Z=HT$$\r\n2\r\nac*");
  }
}

// The erase character (DEL here) rubs out and ^H is the BS key: first, the
// pointer goes back a line; later, it is stored and shown as ^H. Clearing
// ET bit 2048 exchanges the two.
TEST_F(EditorOnTerminal, EraseCharacterRubsOutAndCtrlHIsTheBsKey) {
  Start();
  TypeAndExpect("Ic\x08\x7f\x1b\x1b", "Ic^H\b \b\b \b$$\r\n*");
  TypeAndExpect("HKIa\nb\x1b\x1b", "HKIa\r\nb$$\r\n*");
  TypeAndExpect("\x08", ClearedLine + "a\r\n*");
  TypeAndExpect("Ix\x08y\x1b\x1b", "Ix^Hy$$\r\n*");
  TypeAndExpect("2048,0ET\x1b\x1b", "2048,0ET$$\r\n*");
  TypeAndExpect("Iq\x7fr\x08s\x1b\x1b", "Iq^Hr\b \bs$$\r\n*");
  TypeAndExpect("Z=\x1b\x1b", "Z=$$\r\n9\r\n*");
}

// With function keys on, a key's whole sequence still enters its
// character, and an ESC that no sequence follows at once is the ESC key.
TEST_F(EditorOnTerminal, EscapeAloneEndsTheStringWithFunctionKeysOn) {
  Start();
  TypeAndExpect("0,16384ET\x1b\x1b", "0,16384ET$$\r\n*");
  TypeAndExpect("IA", "IA");
  TypeAndExpect("\x1b[24~", "");
  TypeAndExpect("B", "B");
  TypeAndExpect("\x1b", "$");
  TypeAndExpect("\x1b", "$\r\n*");
  TypeAndExpect("Z=\x1b\x1b", "Z=$$\r\n3\r\n*");
}

// In a UTF-8 locale a rubout takes a whole character and erases its width:
// one column, two for a wide one, none for a combining mark.
TEST_F(EditorOnTerminal, RuboutTakesAWholeUtf8Character) {
  Start({}, VINKX_BINARY, false, {{"LC_ALL", "C.UTF-8"}});
  TypeAndExpect("I\xc3\xa9\177e", "I\xc3\xa9\b \be");
  TypeAndExpect("\xe6\x97\xa5\x7f", "\xe6\x97\xa5\b \b\b \b");
  TypeAndExpect("x\xcc\x81\x7f\x1b\x1b", "x\xcc\x81$$\r\n*");
  TypeAndExpect("Z=\x1b\x1b", "Z=$$\r\n2\r\n*");
}

TEST_F(EditorOnTerminal, OneCtrlCAbandonsTheStringAndTwoLeave) {
  ChildProcess& editor = Start();
  TypeAndExpect("Iab", "Iab");
  TypeAndExpect("\x03", "^C\r\n\r*");
  TypeAndExpect("HT\x1b\x1b", "HT$$\r\n*");
  TypeAndExpect("\x03", "^C\r\n\r*");
  TypeAndExpect("\x03", "^C\r\n" + PasteOff);
  EXPECT_TRUE(ExitedWith(editor.WaitForExit(), 0));
}

TEST_F(EditorOnTerminal, CtrlCStopsAnEndlessLoop) {
  ChildProcess& editor = Start();
  TypeAndExpect("<>\x1b\x1b", "<>$$\r\n");
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  ASSERT_TRUE(editor.Type("\x03"));
  EXPECT_TRUE(editor.WaitForOutput("?XAB   Execution aborted\r\n*", promptAt_)) << editor.Out();
  TypeAndExpect("5=\x1b\x1b", "?XAB   Execution aborted\r\n*5=$$\r\n5\r\n*");
}

// Some 84 million occurrences to count: without a stop this search runs for
// many seconds.
TEST_F(EditorOnTerminal, CtrlCStopsALongCountedSearch) {
  ChildProcess& editor = Start();
  TypeAndExpect("Iabcdefghij\x1b\x1b", "Iabcdefghij$$\r\n*");
  TypeAndExpect("23<HXaGa>\x1b\x1b", "23<HXaGa>$$\r\n*");
  TypeAndExpect("J2147483647:S\005A\033\033", "J2147483647:S^EA$$\r\n");
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  ASSERT_TRUE(editor.Type("\x03"));
  EXPECT_TRUE(editor.WaitForOutput("?XAB   Execution aborted\r\n*", promptAt_, 5000)) << editor.Out();
}

TEST_F(EditorOnTerminal, CtrlCStopsALongTypeout) {
  ChildProcess& editor = Start();
  TypeAndExpect("100000<Ithe quick brown fox jumps over the lazy dog\n\x1b>\x1b\x1b",
                "100000<Ithe quick brown fox jumps over the lazy dog\r\n$>$$\r\n*");
  ASSERT_TRUE(editor.Type("HT\x1b\x1b"));
  ASSERT_TRUE(editor.WaitForOutput("HT$$\r\nthe quick brown fox jumps over the lazy dog\r\n", promptAt_));
  const std::size_t typedBefore = editor.Out().size();
  ASSERT_TRUE(editor.Type("\x03"));
  EXPECT_TRUE(editor.WaitForOutput("?XAB   Execution aborted\r\n*", typedBefore, 20000));
  EXPECT_LT(editor.Out().size(), promptAt_ + 100000 * 45) << "the whole text was typed";
}

TEST_F(EditorOnTerminal, CtrlCWithExitOnErrorEndsTheProgram) {
  ChildProcess& editor = Start();
  TypeAndExpect("0,128ET\x1b\x1b", "0,128ET$$\r\n*");
  TypeAndExpect("<>\x1b\x1b", "<>$$\r\n");
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  ASSERT_TRUE(editor.Type("\x03"));
  EXPECT_TRUE(ExitedWith(editor.WaitForExit(), 0));
  EXPECT_TRUE(ModeIsPutBack());
}

// The terminal's own output processing is off, so the editor itself returns
// to the left margin before each line of a text whose lines end in LF alone.
TEST_F(EditorOnTerminal, LinesEndingInLineFeedStartAtTheLeftMargin) {
  Start();
  TypeAndExpect("Ione\ntwo\rthree\x1b\x1b", "Ione\r\ntwo\r\nthree$$\r\n*");
  TypeAndExpect("HT\x1b\x1b", "HT$$\r\none\r\ntwo\r\nthree*");
}

// Each string below reaches the editor in one write, as type-ahead, a fast
// link or a terminal that sends several keys at once delivers it.
TEST_F(EditorOnTerminal, ABurstActsAsTheSameKeysTypedOneByOne) {
  Start();
  TypeAndExpect("HKIfoo foo\x1bJ0UA!loop!:Sfoo\x1b\"EOend\x1b'%A\x1bOloop\x1b!end!QA=\x1b\x1b",
                "HKIfoo foo$J0UA!loop!:Sfoo$\"EOend$'%A$Oloop$!end!QA=$$\r\n2\r\n*");
  TypeAndExpect("HKIxy\x1b[A\x1b\x1b", "HKIxy$[A$$\r\n*");
  TypeAndExpect("]BQB=\x1b\x1b", "]BQB=$$\r\n2\r\n*");
}

TEST_F(EditorOnTerminal, CtrlCInABurstActsInItsPlace) {
  ChildProcess& editor = Start();
  TypeAndExpect("Iab\x03Icd\x1b\x1b", "Iab^C\r\n\r*Icd$$\r\n*");
  TypeAndExpect("HT\x1b\x1b", "HT$$\r\ncd*");
  TypeAndExpect("\x03\x03", "^C\r\n\r*^C\r\n" + LosesTheBuffer("^C^C") + "*");
  TypeAndExpect("\x03\x03", "^C\r\n\r*^C\r\n" + PasteOff);
  EXPECT_TRUE(ExitedWith(editor.WaitForExit(), 0));
}

TEST_F(EditorOnTerminal, ACtrlCTypedAheadStopsARunningLoop) {
  ChildProcess& editor = Start();
  ASSERT_TRUE(editor.Type("<>\x1b\x1b\x03"));
  EXPECT_TRUE(editor.WaitForOutput("<>$$\r\n?XAB   Execution aborted\r\n*", promptAt_)) << editor.Out();
  shownSoFar_ = "<>$$\r\n?XAB   Execution aborted\r\n*";
  TypeAndExpect("5=\x1b\x1b", "5=$$\r\n5\r\n*");
}

// The paste comes in two writes, the second beginning with ESC O A (a branch
// to tag A), which a key press of its own would send for the cursor key; the
// two ESCs typed after it run it.
TEST_F(EditorOnTerminal, APasteRunsAsPastedAndAKeyPressIsStillAKey) {
  ChildProcess& editor = Start();
  ASSERT_TRUE(editor.Type(PasteStart + "Iab"));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  TypeAndExpect("\x1bOA\x1bIcd\x1b!A!HT" + PasteEnd + "\x1b\x1b", "Iab$OA$Icd$!A!HT$$\r\nab*");
  ASSERT_TRUE(editor.Type("\x1b[A"));
  TypeAndExpect("Z=\x1b\x1b", "Z=$$\r\n2\r\n*");
}

// A stop sent by another process, as a shell's job control does.
TEST_F(EditorOnTerminal, AStopGivesTheTerminalBackUntilTheEditorContinues) {
  ChildProcess& editor = Start({}, VINKX_BINARY, true);
  const pid_t job = editor.ForegroundGroup();
  ASSERT_GT(job, 0);
  ASSERT_EQ(kill(job, SIGTSTP), 0);
  ASSERT_TRUE(host_test::WaitUntilStopped(job));
  EXPECT_TRUE(ModeIsPutBack());
  EXPECT_TRUE(editor.WaitForOutput(PasteOff, promptAt_));
  const std::size_t stoppedAt = editor.Out().size();
  ASSERT_EQ(kill(job, SIGCONT), 0);
  EXPECT_TRUE(editor.WaitForOutput(PasteOn, stoppedAt));
  EXPECT_EQ(RawModeFaultsNow(), "");
  ASSERT_TRUE(editor.Type("1=\x1b\x1b"));
  EXPECT_TRUE(editor.WaitForOutput("1=$$\r\n1\r\n*", stoppedAt)) << editor.Out();
  ASSERT_TRUE(editor.Type("\x03\x03"));
  EXPECT_TRUE(ExitedWith(editor.WaitForExit(), 0));
  EXPECT_TRUE(ModeIsPutBack());
}

struct WayOut {
  const char* name;
  void (*leave)(ChildProcess& editor);
  bool (*statusIsRight)(int status);
};

const WayOut WaysOut[] = {
    {"two ^C",
     [](ChildProcess& editor) {
       editor.Type("\x03");
       editor.WaitForOutput("^C\r\n\r*");
       editor.Type("\x03");
     },
     [](int status) { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }},
    {"three ^Z", [](ChildProcess& editor) { editor.Type("\x1a\x1a\x1a"); },
     [](int status) { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }},
    {"EG with an empty text", [](ChildProcess& editor) { editor.Type("EG\x1b\x1b"); },
     [](int status) { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }},
    {"EG starting a shell command", [](ChildProcess& editor) { editor.Type("EGexit 0\x1b\x1b"); },
     [](int status) { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }},
    {"error with exit-on-error set", [](ChildProcess& editor) { editor.Type("0,128ET~\x1b\x1b"); },
     [](int status) { return WIFEXITED(status) && WEXITSTATUS(status) == 1; }},
    {"SIGTERM", [](ChildProcess& editor) { kill(editor.Pid(), SIGTERM); },
     [](int status) { return WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGTERM; }},
    {"SIGHUP", [](ChildProcess& editor) { kill(editor.Pid(), SIGHUP); },
     [](int status) { return WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGHUP; }},
    {"SIGQUIT", [](ChildProcess& editor) { kill(editor.Pid(), SIGQUIT); },
     [](int status) { return WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGQUIT; }},
    {"SIGUSR1", [](ChildProcess& editor) { kill(editor.Pid(), SIGUSR1); },
     [](int status) { return WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGUSR1; }},
    {"SIGUSR2", [](ChildProcess& editor) { kill(editor.Pid(), SIGUSR2); },
     [](int status) { return WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGUSR2; }},
    {"SIGVTALRM", [](ChildProcess& editor) { kill(editor.Pid(), SIGVTALRM); },
     [](int status) { return WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGVTALRM; }},
    {"SIGPROF", [](ChildProcess& editor) { kill(editor.Pid(), SIGPROF); },
     [](int status) { return WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGPROF; }},
    {"SIGXCPU", [](ChildProcess& editor) { kill(editor.Pid(), SIGXCPU); },
     [](int status) { return WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGXCPU; }},
    {"SIGALRM", [](ChildProcess& editor) { kill(editor.Pid(), SIGALRM); },
     [](int status) { return WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGALRM; }},
};

TEST_F(EditorOnTerminal, PutsTheModeBackOnEveryWayOut) {
  for (const WayOut& way : WaysOut) {
    SCOPED_TRACE(way.name);
    ChildProcess& editor = Start();
    EXPECT_EQ(RawModeFaultsNow(), "");
    way.leave(editor);
    const std::optional<int> status = editor.WaitForExit();
    ASSERT_TRUE(status) << "still running; output: " << editor.Out();
    EXPECT_TRUE(way.statusIsRight(*status)) << "wait status " << *status;
    EXPECT_TRUE(ModeIsPutBack());
    EXPECT_TRUE(editor.Out().ends_with(PasteOff)) << "bracketed paste left on";
  }
}

}  // namespace
