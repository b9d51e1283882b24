// A signal that ends the editor on a pseudo-terminal, at the prompt and while
// a command runs, with a file being edited: the terminal gets its mode back
// (every field) and bracketed paste off, the unfinished outputs are gone,
// the old file keeps its bytes and the exit is a normal one with status 128
// plus the signal's number. And an output pipe whose reader has gone ends
// the editor through the failed terminal write, losing no file. An alarm set
// before the editor was started ends it as a SIGALRM from another process does.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <thread>

#include "host/child_process.h"
#include "host/terminal_mode.h"
#include "support/descriptor_reads.h"
#include "support/paste_markers.h"
#include "support/program_start.h"
#include "support/scratch_directory.h"
#include "support/whole_files.h"

namespace {

using host_test::ChildProcess;
using host_test::ExitedWith;
using host_test::Keyboard;

const std::string OldText = "one\n\ftwo\n";

// EB of a.txt with its first page written (a temporary output beside it) and
// a new file b.txt open on the secondary output with the second page in it.
const std::string EditKeys = "EBa.txt\x1bYPEAEWb.txt\x1bPW\x1b\x1b";
const std::string EditEcho = "EBa.txt$YPEAEWb.txt$PW$$\r\n*";
// Through a pipe the line end the editor types of its own is LF alone.
const std::string PipedEditEcho = "EBa.txt$YPEAEWb.txt$PW$$\n*";

enum class When { AtThePrompt, WhileALoopRuns };

struct SignalCase {
  const char* name;
  int signalNumber;
  When when;
};

void PrintTo(const SignalCase& c, std::ostream* out) { *out << c.name; }

class SignalExit : public ::testing::TestWithParam<SignalCase> {};

TEST_P(SignalExit, GivesTheTerminalBackAndDiscardsTheOutput) {
  const SignalCase& c = GetParam();
  ScratchDirectory directory("signal");
  ASSERT_FALSE(directory.Path().empty());
  WriteWholeFile(directory.Path() / "a.txt", OldText);
  // The mode the terminal starts in: read from the terminal, it could
  // already be the editor's raw mode.
  const termios before = host_test::LineMode();
  ChildProcess editor(VINKX_BINARY, directory.Path().c_str(), before);
  ASSERT_TRUE(editor.WaitForOutput(PasteOn + "*")) << editor.Out();
  const std::size_t promptAt = editor.Out().size();
  ASSERT_TRUE(editor.Type(EditKeys));
  ASSERT_TRUE(editor.WaitForOutput(EditEcho, promptAt)) << editor.Out();
  EXPECT_EQ(NamesIn(directory.Path()).size(), 3u) << "no temporary output beside a.txt and b.txt";
  if (c.when == When::WhileALoopRuns) {
    ASSERT_TRUE(editor.Type("<>\x1b\x1b"));
    ASSERT_TRUE(editor.WaitForOutput("<>$$\r\n", promptAt));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_EQ(kill(editor.Pid(), c.signalNumber), 0);
  const std::optional<int> status = editor.WaitForExit();
  ASSERT_TRUE(status) << "still running; output: " << editor.Out();
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 128 + c.signalNumber) << "wait status " << *status;
  EXPECT_EQ(host_test::ModeDifferences(before, host_test::ModeOf(editor.Terminal())), "");
  EXPECT_TRUE(editor.Out().ends_with(PasteOff)) << "bracketed paste left on";
  EXPECT_EQ(ReadWholeFile(directory.Path() / "a.txt"), OldText);
  EXPECT_EQ(NamesIn(directory.Path()), std::set<std::string>{"a.txt"});
}

const SignalCase SignalCases[] = {
    {"TermAtThePrompt", SIGTERM, When::AtThePrompt},     {"TermWhileALoopRuns", SIGTERM, When::WhileALoopRuns},
    {"HupAtThePrompt", SIGHUP, When::AtThePrompt},       {"HupWhileALoopRuns", SIGHUP, When::WhileALoopRuns},
    {"QuitAtThePrompt", SIGQUIT, When::AtThePrompt},     {"QuitWhileALoopRuns", SIGQUIT, When::WhileALoopRuns},
    {"Usr1AtThePrompt", SIGUSR1, When::AtThePrompt},     {"Usr2WhileALoopRuns", SIGUSR2, When::WhileALoopRuns},
    {"AlrmAtThePrompt", SIGALRM, When::AtThePrompt},     {"AlrmWhileALoopRuns", SIGALRM, When::WhileALoopRuns},
    {"XcpuAtThePrompt", SIGXCPU, When::AtThePrompt},     {"ProfWhileALoopRuns", SIGPROF, When::WhileALoopRuns},
    {"VtalrmAtThePrompt", SIGVTALRM, When::AtThePrompt},
};

INSTANTIATE_TEST_SUITE_P(Signals, SignalExit, ::testing::ValuesIn(SignalCases),
                         [](const ::testing::TestParamInfo<SignalCase>& param) { return param.param.name; });

// The editor edits a.txt with its output on a pipe; once the edit has been
// echoed the reader goes away, and the echo of the next keys fails.
TEST(BrokenOutputPipe, EndsThroughTheFailedTerminalWriteAndLosesNoFile) {
  ScratchDirectory directory("signal");
  ASSERT_FALSE(directory.Path().empty());
  WriteWholeFile(directory.Path() / "a.txt", OldText);
  int keys[2], output[2], errors[2];
  ASSERT_EQ(pipe(keys), 0);
  ASSERT_EQ(pipe(output), 0);
  ASSERT_EQ(pipe(errors), 0);
  const pid_t child = StartProgram({.Directory = directory.Path(),
                                    .Input = keys[0],
                                    .Output = output[1],
                                    .Error = errors[1],
                                    .InChild = [] { signal(SIGPIPE, SIG_DFL); },
                                    .Watchdog = 10});
  close(keys[0]);
  close(output[1]);
  close(errors[1]);
  std::string shown;
  ASSERT_EQ(write(keys[1], EditKeys.data(), EditKeys.size()), static_cast<ssize_t>(EditKeys.size()));
  EXPECT_TRUE(ReadUntil(output[0], "*" + PipedEditEcho, shown)) << shown;
  EXPECT_EQ(NamesIn(directory.Path()).size(), 3u) << "no temporary output beside a.txt and b.txt";
  close(output[0]);
  const std::string more = "HT\x1b\x1b";
  ASSERT_EQ(write(keys[1], more.data(), more.size()), static_cast<ssize_t>(more.size()));
  close(keys[1]);
  std::string errorText;
  ReadToEnd(errors[0], errorText);
  close(errors[0]);
  const std::optional<int> status = WaitForProgram(child, 10);
  ASSERT_TRUE(status) << "still running";
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1) << "wait status " << *status;
  EXPECT_EQ(errorText, "");
  EXPECT_EQ(ReadWholeFile(directory.Path() / "a.txt"), OldText);
  EXPECT_EQ(NamesIn(directory.Path()), std::set<std::string>{"a.txt"});
}

// An alarm set before the editor was started (a watchdog that arms a timer
// and then starts the editor in its place) ends the editor as a SIGALRM sent
// by another process does: it is not the editor's own typed-ahead timer.
TEST(InheritedAlarm, EndsTheEditorWaitingForKeys) {
  ChildProcess editor(Keyboard::Pipe, [] { BecomeProgram({.Watchdog = 1}); });
  const std::optional<int> ended = editor.WaitForExit(5000);
  ASSERT_TRUE(ended) << "the alarm did not end the editor";
  EXPECT_TRUE(ExitedWith(ended, 128 + SIGALRM)) << "wait status " << *ended;
}

}  // namespace
