// Leaving the editor at a terminal without losing changed text: a way out
// that would lose it asks once and is taken when given again right after;
// a hang-up, a termination signal or the end of the terminal keeps the
// buffer in a recovery file and an output holding pages where it lies, also
// when the hang-up comes twice or the recovery file's directory cannot be
// synced. Also the ends through a pipe: a failed key read, a file-size limit,
// SIGALRM.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <optional>
#include <set>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <vector>

#include "host/child_process.h"
#include "host/terminal_editor.h"
#include "host/terminal_mode.h"
#include "support/descriptor_reads.h"
#include "support/paste_markers.h"
#include "support/program_start.h"
#include "support/scratch_directory.h"
#include "support/whole_files.h"

namespace {

using host_test::ChildProcess;
using host_test::ExitedWith;

std::string Loses(const std::string& what, const std::string& how, const std::string& way) {
  return "%Leaving now loses " + what + ": " + how + ", " + way + " again leaves without it\r\n";
}

const std::string TheBuffer = "the changed text in the buffer";
const std::string ThePages = "the changed pages written to the output file";
const std::string OpenAFile = "EWname$ and then EX$$ save it";
const std::string SaveIt = "EX$$ saves it";

unsigned ModeOfFile(const std::string& path) {
  struct stat status = {};
  return stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

class LeavingAtATerminal : public host_test::EditorAtATerminal {
 protected:
  LeavingAtATerminal() : EditorAtATerminal("leaving") {}

  std::string PathOf(const std::string& name) const { return directory_ + "/" + name; }

  // The editor ended with the status, the terminal back in its mode unless
  // it has hung up.
  void ExpectEnd(int status, bool hungUp = false) {
    const std::optional<int> ended = editor_->WaitForExit();
    ASSERT_TRUE(ended) << "still running; output: " << editor_->Out();
    EXPECT_TRUE(ExitedWith(ended, status)) << "wait status " << *ended << "; output: " << editor_->Out();
    if (!hungUp) {
      EXPECT_TRUE(ModeIsPutBack());
    }
  }
};

TEST_F(LeavingAtATerminal, EXWithNoFileAsksOnceAndLeavesWhenGivenAgain) {
  Start();
  TypeAndExpect("Iabc\x1b\x1b", "Iabc$$\r\n*");
  TypeAndExpect("EX\x1b\x1b", "EX$$\r\n" + Loses(TheBuffer, OpenAFile, "EX") + "*");
  TypeAndExpect("EX\x1b\x1b", "EX$$\r\n\r\n" + PasteOff);
  ExpectEnd(0);
}

TEST_F(LeavingAtATerminal, AnotherCommandStringBetweenAsksAgain) {
  Start();
  TypeAndExpect("Iabc\x1b\x1b", "Iabc$$\r\n*");
  TypeAndExpect("EX\x1b\x1b", "EX$$\r\n" + Loses(TheBuffer, OpenAFile, "EX") + "*");
  TypeAndExpect("Z=\x1b\x1b", "Z=$$\r\n3\r\n*");
  TypeAndExpect("EG\x1b\x1b", "EG$$\r\n" + Loses(TheBuffer, OpenAFile, "EG") + "*");
  TypeAndExpect("EX\x1b\x1b", "EX$$\r\n" + Loses(TheBuffer, OpenAFile, "EX") + "*");
  TypeAndExpect("EWkept.txt\x1b\x1b", "EWkept.txt$$\r\n*");
  TypeAndExpect("EX\x1b\x1b", "EX$$\r\n\r\n" + PasteOff);
  ExpectEnd(0);
  EXPECT_EQ(ReadWholeFile(PathOf("kept.txt")), "abc");
}

TEST_F(LeavingAtATerminal, ThreeCtrlZAskOnceAndLeaveWhenTypedAgain) {
  Start();
  TypeAndExpect("Iabc\x1b\x1b", "Iabc$$\r\n*");
  TypeAndExpect("\x1a\x1a\x1a", "^Z^Z^Z\r\n" + Loses(TheBuffer, OpenAFile, "^Z^Z^Z") + "*");
  TypeAndExpect("\x1a\x1a\x1a", "^Z^Z^Z\r\n" + PasteOff);
  ExpectEnd(0);
}

TEST_F(LeavingAtATerminal, DiscardingTheOutputThenEXAsks) {
  WriteWholeFile(PathOf("f.txt"), "old\n");
  Start();
  TypeAndExpect("EBf.txt\033YHKInew\n\033EK\033\033", "EBf.txt$YHKInew\r\n$EK$$\r\n*");
  TypeAndExpect("EX\x1b\x1b", "EX$$\r\n" + Loses(TheBuffer, OpenAFile, "EX") + "*");
  TypeAndExpect("EX\x1b\x1b", "EX$$\r\n\r\n" + PasteOff);
  ExpectEnd(0);
  EXPECT_EQ(ReadWholeFile(PathOf("f.txt")), "old\n");
}

TEST_F(LeavingAtATerminal, TwoCtrlCAskForChangedPagesAlreadyWritten) {
  WriteWholeFile(PathOf("f.txt"), "one\n\ftwo\n");
  Start();
  TypeAndExpect("EBf.txt\x1bYHKIONE\n\x1bP\x1b\x1b", "EBf.txt$YHKIONE\r\n$P$$\r\n*");
  TypeAndExpect("\x03\x03", "^C\r\n\r*^C\r\n" + Loses(ThePages, SaveIt, "^C^C") + "*");
  TypeAndExpect("EX\x1b\x1b", "EX$$\r\n\r\n" + PasteOff);
  ExpectEnd(0);
  EXPECT_EQ(ReadWholeFile(PathOf("f.txt")), "ONE\n\ftwo\n");
}

TEST_F(LeavingAtATerminal, OpeningAndLeavingWithoutAChangeNeverAsks) {
  WriteWholeFile(PathOf("f.txt"), "old\n");
  Start({"vink", "/NOMEMORY", "/INSPECT", "f.txt"});
  TypeAndExpect("HT\x1b\x1b", "HT$$\r\nold\r\n*");
  TypeAndExpect("\x03\x03", "^C\r\n\r*^C\r\n" + PasteOff);
  ExpectEnd(0);
}

TEST_F(LeavingAtATerminal, ACommandFileNeverAsks) {
  WriteWholeFile(PathOf("leave.vin"), "Iabc\033EX\033\033");
  Start();
  TypeAndExpect("EIleave\x1b\x1b", "EIleave$$\r\n\r\n" + PasteOff);
  ExpectEnd(0);
}

// A closed terminal window: the master side goes, the editor gets SIGHUP.
TEST_F(LeavingAtATerminal, AHangUpKeepsTheBufferInARecoveryFile) {
  WriteWholeFile(PathOf("f.txt"), "old\n");
  ChildProcess& editor = Start();
  TypeAndExpect("EBf.txt\x1bYHKInew text\n\x1b\x1b", "EBf.txt$YHKInew text\r\n$$\r\n*");
  editor.HangUp();
  ExpectEnd(128 + SIGHUP, true);
  EXPECT_EQ(ReadWholeFile(PathOf("f.txt")), "old\n");
  EXPECT_EQ(ReadWholeFile(PathOf("f.txt.save")), "new text\n");
  EXPECT_EQ(ModeOfFile(PathOf("f.txt.save")), 0600u);
  EXPECT_EQ(NamesIn(directory_), (std::set<std::string>{"f.txt", "f.txt.save"}));
}

TEST_F(LeavingAtATerminal, ASignalWhileALoopRunsKeepsTheBufferAndTheWrittenPages) {
  WriteWholeFile(PathOf("f.txt"), "one\n\ftwo\n");
  WriteWholeFile(PathOf("f.txt.save"), "an older recovery\n");
  ChildProcess& editor = Start();
  TypeAndExpect("EBf.txt\x1bYHKIONE\n\x1bPIthree\x1b<>\x1b\x1b", "EBf.txt$YHKIONE\r\n$PIthree$<>$$\r\n");
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  const std::set<std::string> before = NamesIn(directory_);
  ASSERT_EQ(kill(editor.Pid(), SIGTERM), 0);
  ExpectEnd(128 + SIGTERM);
  EXPECT_EQ(ReadWholeFile(PathOf("f.txt")), "one\n\ftwo\n");
  EXPECT_EQ(ReadWholeFile(PathOf("f.txt.save")), "an older recovery\n");
  EXPECT_EQ(ReadWholeFile(PathOf("f.txt.save1")), "threetwo\n");
  std::set<std::string> kept = NamesIn(directory_);
  EXPECT_EQ(kept, [&] {
    std::set<std::string> expected = before;
    expected.insert("f.txt.save1");
    return expected;
  }());
  for (const char* name : {"f.txt", "f.txt.save", "f.txt.save1"}) kept.erase(name);
  ASSERT_EQ(kept.size(), 1u) << "the output holding the first page";
  const std::string output = *kept.begin();
  EXPECT_EQ(ReadWholeFile(PathOf(output)), "ONE\n\f");
  EXPECT_NE(editor.Out().find("% The pages written so far are kept in " + output + "\r\n"), std::string::npos)
      << editor.Out();
  EXPECT_NE(editor.Out().find("% The text of the buffer is kept in f.txt.save1\r\n"), std::string::npos);
  EXPECT_NE(editor.Out().find("% f.txt.save keeps text of an edit that ended unsaved\r\n"), std::string::npos);
}

TEST_F(LeavingAtATerminal, NothingChangedLeavesNoRecoveryFile) {
  WriteWholeFile(PathOf("f.txt"), "old\n");
  ChildProcess& editor = Start();
  TypeAndExpect("EBf.txt\x1bY\x1b\x1b", "EBf.txt$Y$$\r\n*");
  ASSERT_EQ(kill(editor.Pid(), SIGHUP), 0);
  ExpectEnd(128 + SIGHUP);
  EXPECT_EQ(NamesIn(directory_), std::set<std::string>{"f.txt"});
}

TEST_F(LeavingAtATerminal, WithNoFileOpenTheRecoveryFileIsInTheCurrentDirectory) {
  ChildProcess& editor = Start();
  TypeAndExpect("Iabc\x1b\x1b", "Iabc$$\r\n*");
  ASSERT_EQ(kill(editor.Pid(), SIGHUP), 0);
  ExpectEnd(128 + SIGHUP);
  EXPECT_EQ(ReadWholeFile(PathOf("vinkx.save")), "abc");
}

// A closed terminal sends the hang-up twice: once from the shell and once
// more from the system as the shell leaves. The second must not end the
// editor before the first has kept the unsaved text. The editor waits in the
// opening of a FIFO that nobody writes: the first hang-up is noted there, the
// second arrives before any safe point. The text is kept beside the file
// being read.
TEST_F(LeavingAtATerminal, TheSecondHangUpStillLetsTheTextBeKept) {
  ASSERT_EQ(mkfifo(PathOf("fifo").c_str(), 0600), 0);
  ChildProcess editor(VINKX_BINARY, directory_.c_str(), host_test::LineMode());
  ASSERT_TRUE(editor.WaitForOutput("*"));
  ASSERT_TRUE(editor.Type("Inew text\n\033ERfifo\033\033"));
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

// The recovery file's bytes are durable before its directory entry is made
// so: an entry that cannot be made durable does not take the text away.
TEST_F(LeavingAtATerminal, AFailedSyncOfTheDirectoryKeepsTheRecoveryFile) {
  ChildProcess editor(VINKX_BINARY, directory_.c_str(), host_test::LineMode(), false, {},
                      {{"VINKX_FAIL_FILE_CALL", "fsync:1:EIO"}});
  ASSERT_TRUE(editor.WaitForOutput("*"));
  ASSERT_TRUE(editor.Type("Iabc\x1b\x1b"));
  ASSERT_TRUE(editor.WaitForOutput("Iabc$$\r\n*"));
  ASSERT_EQ(kill(editor.Pid(), SIGHUP), 0);
  const std::optional<int> ended = editor.WaitForExit();
  ASSERT_TRUE(ended) << "still running; output: " << editor.Out();
  EXPECT_TRUE(ExitedWith(ended, 128 + SIGHUP)) << "wait status " << *ended;
  EXPECT_EQ(ReadWholeFile(PathOf("vinkx.save")), "abc") << editor.Out() << editor.Err();
}

// With SIGHUP ignored, as under a program that keeps commands running after
// a hang-up, the read of the hung-up terminal ends: URC, status 1.
TEST_F(LeavingAtATerminal, TheEndOfTheTerminalKeepsTheBufferAndIsAFailedRead) {
  const std::string command = std::string("trap '' HUP; exec ") + VINKX_BINARY;
  ChildProcess& editor = Start({"-c", command}, "/bin/sh");
  TypeAndExpect("Iabc\x1b\x1b", "Iabc$$\r\n*");
  editor.HangUp();
  const std::optional<int> ended = editor.WaitForExit();
  ASSERT_TRUE(ended);
  EXPECT_TRUE(WIFEXITED(*ended) && WEXITSTATUS(*ended) == 1) << "wait status " << *ended;
  EXPECT_EQ(ReadWholeFile(PathOf("vinkx.save")), "abc");
}

// The editor run with its standard streams as given, in `directory`, with
// an optional limit on the size of the files it writes; returns the wait
// status and what standard error received.
struct Ended {
  int status;
  std::string errors;
};

Ended RunEditor(const std::string& directory, int keyboard, int output, const std::string& keys,
                rlim_t fileSizeLimit = RLIM_INFINITY) {
  int errors[2];
  int keysPipe[2];
  if (pipe(errors) != 0 || pipe(keysPipe) != 0) std::abort();
  const auto limitFileSize = [fileSizeLimit] {
    const rlimit limit = {fileSizeLimit, fileSizeLimit};
    setrlimit(RLIMIT_FSIZE, &limit);
  };
  const pid_t child = StartProgram({.Directory = directory,
                                    .Input = keyboard >= 0 ? keyboard : keysPipe[0],
                                    .Output = output,
                                    .Error = errors[1],
                                    .InChild = limitFileSize,
                                    .Watchdog = 10});
  close(errors[1]);
  close(keysPipe[0]);
  if (write(keysPipe[1], keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) std::abort();
  close(keysPipe[1]);
  Ended ended = {0, ""};
  ReadToEnd(errors[0], ended.errors);
  close(errors[0]);
  ended.status = WaitForProgram(child, 10).value_or(-1);
  return ended;
}

class LeavingThroughAPipe : public LeavingAtATerminal {
 protected:
  int OpenOutput(const std::string& name) {
    return open(PathOf(name).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  }
};

TEST_F(LeavingThroughAPipe, AFailedKeyReadIsURCWithStatusOne) {
  const int keyboard = open(directory_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const int output = OpenOutput("out");
  ASSERT_GE(keyboard, 0);
  const Ended ended = RunEditor(directory_, keyboard, output, "");
  close(keyboard);
  close(output);
  EXPECT_TRUE(WIFEXITED(ended.status) && WEXITSTATUS(ended.status) == 1) << "wait status " << ended.status;
  EXPECT_EQ(ReadWholeFile(PathOf("out")), "*?URC   unable to read character from terminal\n");
}

TEST_F(LeavingThroughAPipe, AFileSizeLimitMakesTheWriteFail) {
  const int output = OpenOutput("out");
  const Ended ended = RunEditor(directory_, -1, output, "EWbig.txt\0335000<Ix\033>EC\033\033", 4000);
  close(output);
  EXPECT_TRUE(WIFEXITED(ended.status)) << "wait status " << ended.status;
  EXPECT_NE(ReadWholeFile(PathOf("out")).find("?SYS   File too large"), std::string::npos)
      << ReadWholeFile(PathOf("out"));
}

TEST_F(LeavingThroughAPipe, AFailedTerminalWriteSaysSoOnStandardError) {
  const int output = OpenOutput("out");
  const Ended ended = RunEditor(directory_, -1, output, "100000<Ix\x1b>HT\x1b\x1b", 1000);
  close(output);
  EXPECT_TRUE(WIFEXITED(ended.status) && WEXITSTATUS(ended.status) == 1) << "wait status " << ended.status;
  EXPECT_EQ(ended.errors, "\nZDspBf: Zfwrite() failed, unable to write to terminal\n");
}

TEST_F(LeavingThroughAPipe, SIGALRMEndsTheEditorAndDeletesTheUnfinishedOutput) {
  WriteWholeFile(PathOf("f.txt"), "old\n");
  int keys[2];
  ASSERT_EQ(pipe(keys), 0);
  const int output = OpenOutput("out");
  const pid_t child = StartProgram({.Directory = directory_, .Input = keys[0], .Output = output});
  close(keys[0]);
  close(output);
  const std::string edit = "EBf.txt\x1bYHKInew\x1b\x1b";
  ASSERT_EQ(write(keys[1], edit.data(), edit.size()), static_cast<ssize_t>(edit.size()));
  for (int waited = 0; waited < 5000 && ReadWholeFile(PathOf("out")).find("$$\r\n*") == std::string::npos;
       waited += 10) {
    usleep(10000);
  }
  ASSERT_EQ(kill(child, SIGALRM), 0);
  const std::optional<int> status = WaitForProgram(child, 10);
  close(keys[1]);
  ASSERT_TRUE(status) << "still running after SIGALRM";
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 128 + SIGALRM) << "wait status " << *status;
  EXPECT_EQ(ReadWholeFile(PathOf("f.txt")), "old\n");
  EXPECT_EQ(NamesIn(directory_), (std::set<std::string>{"f.txt", "out"}));
}

}  // namespace
