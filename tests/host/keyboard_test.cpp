// The keyboard: bytes from a pipe arrive unchanged, an interrupt arrives as
// ^C whether it comes before or during the wait, and on a terminal the raw
// mode is set and put back, the erase character arrives as BS, escape
// sequences that begin a key press arrive as extended keys or, when asked, as
// typed, and bursts and pastes arrive exactly as typed. Each case runs in a
// child process whose fd 0 is a pipe or a pseudo-terminal.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "host/child_process.h"
#include "host/host.h"
#include "host/terminal_mode.h"
#include "support/paste_markers.h"

namespace {

using host_test::ChildProcess;
using host_test::ExitedWith;
using host_test::Keyboard;

void Report(long value) { std::fprintf(stderr, "%ld ", value); }

// Tells the test, on fd 1, that the child is ready for the next keys.
void SayReady(int step) {
  const std::string line = "ready " + std::to_string(step) + "\n";
  if (write(STDOUT_FILENO, line.data(), line.size()) < 0) std::_Exit(3);
}

std::string Reported(const std::vector<int>& values) {
  std::string text;
  for (int value : values) text += std::to_string(value) + " ";
  return text;
}

TEST(KeyboardFromPipe, DeliversEveryByteButNulUnchangedThenTheEnd) {
  const std::string bytes("\0a\x1b[3~\x1b[A\x7f\x08\r\xe9\x1b", 14);
  ChildProcess child(Keyboard::Pipe, [] {
    HostInitialize();
    Report(HostKeyboardIsTerminal());
    for (int key = 0; key != HostEndOfInput;) {
      key = HostReadKey(false);
      Report(key);
    }
    Report(HostReadKey(true));
  });
  ASSERT_TRUE(child.Type(bytes));
  child.CloseKeyboard();
  ASSERT_TRUE(ExitedWith(child.WaitForExit(), 0));
  std::vector<int> expected = {0};
  for (unsigned char byte : bytes) {
    if (byte != 0) expected.push_back(byte);
  }
  expected.push_back(HostEndOfInput);
  expected.push_back(HostEndOfInput);
  EXPECT_EQ(child.Err(), Reported(expected));
}

// A piped ESC introduces a sequence only where the rest of a function-key
// sequence already waits after it, and only when sequences pass.
TEST(KeyboardFromPipe, AnEscapeBeginsASequenceOnlyBeforeTheRestOfOne) {
  ChildProcess child(Keyboard::Pipe, [] {
    HostInitialize();
    for (int i = 0; i < 14; ++i) {
      Report(HostReadKey(true));
      Report(HostKeyBeginsSequence());
    }
    Report(HostReadKey(false));
    Report(HostKeyBeginsSequence());
  });
  ASSERT_TRUE(child.Type("\x1b[24~\x1b\x1bX\x1bOP\x1b[2\x1b[A"));
  child.CloseKeyboard();
  ASSERT_TRUE(ExitedWith(child.WaitForExit(), 0));
  EXPECT_EQ(child.Err(), Reported({27, 1,  '[', 0,   '2', 0,   '4', 0,  '~', 0,   27, 0,   27, 0,  'X',
                                   0,  27, 1,   'O', 0,   'P', 0,   27, 0,   '[', 0,  '2', 0,  27, 0}));
}

TEST(KeyboardFromPipe, APendingInterruptComesBeforeWaitingBytes) {
  ChildProcess child(Keyboard::Pipe, [] {
    HostInitialize();
    HostInterruptPending = true;
    Report(HostKeyWaiting());
    Report(HostReadKey(false));
    Report(HostInterruptPending);
    Report(HostReadKey(false));
  });
  ASSERT_TRUE(child.Type("a"));
  child.CloseKeyboard();
  ASSERT_TRUE(ExitedWith(child.WaitForExit(), 0));
  EXPECT_EQ(child.Err(), Reported({1, 3, 0, 'a'}));
}

TEST(KeyboardFromPipe, AnInterruptEndsABlockedWaitAsCtrlC) {
  ChildProcess child(Keyboard::Pipe, [] {
    HostInitialize();
    SayReady(0);
    Report(HostReadKey(false));
    Report(HostInterruptPending);
  });
  ASSERT_TRUE(child.WaitForOutput("ready 0"));
  usleep(100000);
  kill(child.Pid(), SIGINT);
  ASSERT_TRUE(ExitedWith(child.WaitForExit(), 0)) << child.Err();
  EXPECT_EQ(child.Err(), Reported({3, 0}));
}

TEST(KeyboardFromTerminal, SetsRawModeAndPutsTheOldModeBack) {
  ChildProcess child(Keyboard::Terminal, [] {
    const termios before = host_test::ModeOf(STDIN_FILENO);
    HostInitialize();
    std::fprintf(stderr, "[%s]", host_test::RawModeFaults(host_test::ModeOf(STDIN_FILENO), false).c_str());
    HostSetInterruptCharacter(HostInterruptCharacter::Key);
    std::fprintf(stderr, "[%s]", host_test::RawModeFaults(host_test::ModeOf(STDIN_FILENO), true).c_str());
    HostSetInterruptCharacter(HostInterruptCharacter::Signal);
    std::fprintf(stderr, "[%s]", host_test::RawModeFaults(host_test::ModeOf(STDIN_FILENO), false).c_str());
    Report(HostKeyboardIsTerminal());
    HostRestoreTerminal();
    Report(host_test::SameMode(before, host_test::ModeOf(STDIN_FILENO)));
    HostRestoreTerminal();
    Report(host_test::SameMode(before, host_test::ModeOf(STDIN_FILENO)));
  });
  ASSERT_TRUE(ExitedWith(child.WaitForExit(), 0));
  EXPECT_EQ(child.Err(), "[][][]1 1 1 ");
}

void AwaitKeys() {
  pollfd keyboard = {STDIN_FILENO, POLLIN, 0};
  poll(&keyboard, 1, -1);
  usleep(50000);
}

// Keys typed ahead of running commands: a ^C among them (not one pasted)
// stops commands that are still running a while later, and is a key in its
// place when they end at once.
TEST(KeyboardFromTerminal, ACtrlCTypedAheadStopsOnlyCommandsThatRunOn) {
  ChildProcess child(Keyboard::Terminal, [] {
    HostInitialize();
    HostSetInterruptCharacter(HostInterruptCharacter::Key);
    SayReady(0);
    AwaitKeys();
    HostSetInterruptCharacter(HostInterruptCharacter::Signal);
    HostSetInterruptCharacter(HostInterruptCharacter::Key);
    Report(HostTakeInterrupt());
    for (int i = 0; i < 3; ++i) Report(HostReadKey(false));
    SayReady(1);
    AwaitKeys();
    HostSetInterruptCharacter(HostInterruptCharacter::Signal);
    usleep(300000);
    Report(HostTakeInterrupt());
    HostSetInterruptCharacter(HostInterruptCharacter::Key);
    for (int i = 0; i < 3; ++i) Report(HostReadKey(false));
    Report(HostKeyWaiting());
    HostRestoreTerminal();
  });
  ASSERT_TRUE(child.WaitForOutput("ready 0\n"));
  ASSERT_TRUE(child.Type("a\003b"));
  ASSERT_TRUE(child.WaitForOutput("ready 1\n"));
  ASSERT_TRUE(child.Type(std::string("c") + Pasted("\003") + "\003d"));
  ASSERT_TRUE(ExitedWith(child.WaitForExit(), 0)) << child.Err();
  EXPECT_EQ(child.Err(), Reported({0, 'a', 3, 'b', 1, 'c', 3, 'd', 0}));
}

// A scan code that is not the Delete key's.
constexpr int OtherScanCode = -100;

struct KeyCase {
  bool passSequences;
  std::string_view typed;  // written in one write
  std::vector<int> keys;
};

const std::vector<KeyCase> TerminalCases = {
    // A sequence that a key press sends, at the start of a read.
    {false, "\x1b[3~", {0, 83}},
    {false, "\x1b[A", {0, OtherScanCode}},
    {false, "\x1b[1;5C", {0, OtherScanCode}},
    {false, "\x1bOP", {0, OtherScanCode}},
    {false, "\x1b[H", {0, OtherScanCode}},
    {false, "\x1b[15~", {0, OtherScanCode}},
    {true, "\x1b[A", {27, '[', 'A'}},
    {true, "\x1b[3~", {0, 83}},
    // Sequences straight after one another, as a held key repeats them.
    {false, "\x1b[A\x1b[B\x1b[3~", {0, OtherScanCode, 0, OtherScanCode, 0, 83}},
    // An ESC that is no sequence, or that does not begin a key press, is ESC.
    {false, "\x1b", {27}},
    {false, "\x1b\x1b", {27, 27}},
    {false, "\x1bx", {27, 'x'}},
    {false, "\x1b[", {27, '['}},
    {false, "\x1bOl", {27, 'O', 'l'}},
    {false, "\x1b[1\x01", {27, '[', '1', 1}},
    {false, "\x1b\x1b[3~", {27, 27, '[', '3', '~'}},
    {false, "\x1bO\x1b[3~", {27, 'O', 27, '[', '3', '~'}},
    {false, "Ixy\x1b[A\x1b\x1b", {'I', 'x', 'y', 27, '[', 'A', 27, 27}},
    // A bracketed paste: nothing decoded, the markers never keys.
    {false, "\x1b[200~a\x1bOA\x7f\x1b[3~\x03\x1b[201~", {'a', 27, 'O', 'A', 127, 27, '[', '3', '~', 3}},
    {false, "\x1b[200~\x1b\x1b[201~\x1b[A", {27, 0, OtherScanCode}},
    {false, "\x1b[201~x", {'x'}},
    // The erase character (DEL here) arrives as BS and BS as DEL; NUL, ^C
    // and the other control keys.
    {false, "\x7f", {8}},
    {false, "a\x7f\x1b\x1b", {'a', 8, 27, 27}},
    {false, "\x08", {127}},
    {false, "\r", {13}},
    {false, std::string_view("\0a", 2), {0, OtherScanCode, 'a'}},
    {false, "a\x03\x03", {'a', 3, 3}},
    {false, "\x13\x11\x16\x0f\x1a\x1c", {0x13, 0x11, 0x16, 0x0f, 0x1a, 0x1c}},
    {false, "\xe9", {0xe9}},
};

// Reads one case's keys once all its bytes have arrived, then reports them
// and whether anything was left over.
void ReadCaseKeys(const KeyCase& c) {
  AwaitKeys();
  for (std::size_t i = 0; i < c.keys.size(); ++i) {
    const int key = HostReadKey(c.passSequences);
    Report(c.keys[i] == OtherScanCode && key != 83 ? OtherScanCode : key);
  }
  Report(HostKeyWaiting());
}

TEST(KeyboardFromTerminal, TranslatesEraseAndEscapeSequences) {
  ChildProcess child(Keyboard::Terminal, [] {
    HostInitialize();
    HostSetInterruptCharacter(HostInterruptCharacter::Key);
    for (std::size_t step = 0; step < TerminalCases.size(); ++step) {
      SayReady(static_cast<int>(step));
      ReadCaseKeys(TerminalCases[step]);
      std::fprintf(stderr, "| ");
    }
    HostRestoreTerminal();
  });
  std::string expected;
  for (std::size_t step = 0; step < TerminalCases.size(); ++step) {
    ASSERT_TRUE(child.WaitForOutput("ready " + std::to_string(step) + "\n")) << "case " << step;
    ASSERT_TRUE(child.Type(TerminalCases[step].typed));
    expected += Reported(TerminalCases[step].keys) + "0 | ";
  }
  ASSERT_TRUE(ExitedWith(child.WaitForExit(), 0)) << child.Err();
  EXPECT_EQ(child.Err(), expected);
}

// Each key tells whether it came from inside a paste; the keys after the end
// marker are typed again.
TEST(KeyboardFromTerminal, TellsWhichKeysWerePasted) {
  ChildProcess child(Keyboard::Terminal, [] {
    HostInitialize();
    HostSetInterruptCharacter(HostInterruptCharacter::Key);
    SayReady(0);
    AwaitKeys();
    for (int i = 0; i < 4; ++i) {
      Report(HostReadKey(false));
      Report(HostKeyIsPasted());
    }
    HostRestoreTerminal();
  });
  ASSERT_TRUE(child.WaitForOutput("ready 0\n"));
  ASSERT_TRUE(child.Type(std::string("a") + Pasted("\x1b\x03") + "c"));
  ASSERT_TRUE(ExitedWith(child.WaitForExit(), 0)) << child.Err();
  EXPECT_EQ(child.Err(), Reported({'a', 0, 27, 1, 3, 1, 'c', 0}));
}

}  // namespace
