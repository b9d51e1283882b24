// Which line ends the editor types of its own follows standard output alone:
// CR LF whenever it is a terminal, LF alone when it is a pipe, whatever the
// keyboard is. The terminal here has its own output processing off and the
// keys come from a pipe, so that neither the editor's raw mode nor the
// terminal adds a CR: the bytes read from the terminal are the editor's.
// With the keyboard on a terminal, standard input is also never read as a
// command file's text.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/descriptor_reads.h"
#include "support/program_start.h"
#include "support/scratch_directory.h"
#include "support/whole_files.h"

namespace {

struct EditorRun {
  std::string Shown;
  int Status = -1;
};

// What the editor shows until it closes its side, at most ten seconds.
std::string ReadUntilClosed(int from) {
  std::string shown;
  if (!ReadToEnd(from, shown)) shown += "[no end]";
  return shown;
}

// Starts the editor in the directory with the given standard input and
// output (standard error goes with the output); the caller closes both.
pid_t StartEditor(const std::string& directory, const std::vector<std::string>& words, int input, int output) {
  return StartProgram({.Directory = directory, .Input = input, .Output = output, .Error = output, .Arguments = words});
}

bool OpenRawTerminal(int& master, int& slave) {
  termios raw{};
  cfmakeraw(&raw);
  winsize size = {24, 80, 0, 0};
  return openpty(&master, &slave, nullptr, &raw, &size) == 0;
}

// The keys on a pipe, standard output on a raw pseudo-terminal.
EditorRun RunWithOutputOnATerminal(const std::string& directory, const std::string& keys) {
  int terminal = -1, screen = -1, keyboard[2];
  if (!OpenRawTerminal(terminal, screen) || pipe(keyboard) != 0) return {};
  const pid_t child = StartEditor(directory, {"vink", "/NOMEMORY", "new.txt"}, keyboard[0], screen);
  close(keyboard[0]);
  close(screen);
  const bool written = write(keyboard[1], keys.data(), keys.size()) == static_cast<ssize_t>(keys.size());
  close(keyboard[1]);
  EditorRun run{ReadUntilClosed(terminal)};
  close(terminal);
  run.Status = WaitForProgram(child, 10).value_or(-1);
  if (!written) run.Shown += "[keys not written]";
  return run;
}

// The keyboard a pseudo-terminal, as in $(...) typed at a shell; standard
// output a pipe.
EditorRun RunWithKeyboardOnATerminal(const std::string& directory, const std::vector<std::string>& words) {
  int terminal = -1, keyboard = -1, output[2];
  if (!OpenRawTerminal(terminal, keyboard) || pipe(output) != 0) return {};
  const pid_t child = StartEditor(directory, words, keyboard, output[1]);
  close(keyboard);
  close(output[1]);
  EditorRun run{ReadUntilClosed(output[0])};
  close(output[0]);
  run.Status = WaitForProgram(child, 10).value_or(-1);
  close(terminal);
  return run;
}

TEST(LineEndsFollowTheOutput, OnATerminalTheEditorsOwnStayCrLf) {
  const ScratchDirectory directory("line-ends");
  const EditorRun run = RunWithOutputOnATerminal(directory.Path(), "1=\033\033ERnone.txt\033\033");
  EXPECT_EQ(run.Shown,
            "%Can't find file \"new.txt\"\r\n%Creating new file\r\n"
            "*1=$$\r\n1\r\n"
            "*ERnone.txt$$\r\n?SYS   No such file or directory\r\n?UFI   unable to open file none.txt for input\r\n"
            "*\r\n");
  // The last command string failed.
  EXPECT_TRUE(WIFEXITED(run.Status) && WEXITSTATUS(run.Status) == 1) << "wait status " << run.Status;
}

TEST(LineEndsFollowTheOutput, IntoAPipeANumberEndsInLfAloneWhileTheKeyboardIsATerminal) {
  const ScratchDirectory directory("line-ends");
  WriteWholeFile(directory.Path() / "size.vin", "HXAHKER^EQA\x1bYZ=EX\x1b\x1b");
  WriteWholeFile(directory.Path() / "f.txt", std::string(35149, 'x'));
  const EditorRun run = RunWithKeyboardOnATerminal(directory.Path(), {"mung", "size", "f.txt"});
  EXPECT_EQ(run.Shown, "35149\n");
  EXPECT_TRUE(WIFEXITED(run.Status) && WEXITSTATUS(run.Status) == 0) << "wait status " << run.Status;
}

// A command file that reads standard input as its text while that is the
// keyboard is refused: the keyboard is read key by key and its text never
// ends. The editor then waits at the prompt, and the closed terminal ends it.
TEST(StandardInputAtATerminal, IsNotReadAsAFile) {
  const ScratchDirectory directory("line-ends");
  WriteWholeFile(directory.Path() / "s.vin", "ER-\x1bYHT\x1b\x1b");
  int terminal = -1, keyboard = -1, output[2];
  ASSERT_TRUE(OpenRawTerminal(terminal, keyboard) && pipe(output) == 0);
  const pid_t child = StartEditor(directory.Path(), {"mung", "s"}, keyboard, output[1]);
  close(keyboard);
  close(output[1]);
  std::string shown;
  EXPECT_TRUE(ReadUntil(output[0], "*", shown)) << shown;
  close(terminal);
  EXPECT_EQ(shown, "?SIC   Standard input holds the command strings\n*");
  close(output[0]);
  EXPECT_TRUE(WaitForProgram(child, 10).has_value());
}

}  // namespace
