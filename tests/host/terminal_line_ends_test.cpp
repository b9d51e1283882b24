// The line ends the editor types of its own are CR LF whenever standard
// output is a terminal. The keys come from a pipe and the terminal has its
// own output processing off, so that neither the editor's raw mode nor the
// terminal adds a CR: the bytes read from the terminal are the editor's.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <string>

#include "support/editor_environment.h"
#include "support/scratch_directory.h"

namespace {

struct TerminalRun {
  std::string Shown;
  int Status = -1;
};

// Reads the terminal until the editor has closed its side, at most ten seconds.
std::string ReadUntilClosed(int terminal) {
  std::string shown;
  char bytes[4096];
  for (;;) {
    pollfd ready = {terminal, POLLIN, 0};
    if (poll(&ready, 1, 10000) <= 0) return shown + "[no end]";
    const ssize_t count = read(terminal, bytes, sizeof bytes);
    if (count <= 0) return shown;
    shown.append(bytes, static_cast<std::size_t>(count));
  }
}

// Runs the editor with the keys on a pipe and standard output and error on
// a raw pseudo-terminal.
TerminalRun RunWithOutputOnATerminal(const std::string& directory, const std::string& keys) {
  termios raw{};
  cfmakeraw(&raw);
  winsize size = {24, 80, 0, 0};
  int terminal = -1, screen = -1, pipeEnds[2];
  if (openpty(&terminal, &screen, nullptr, &raw, &size) != 0 || pipe(pipeEnds) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    dup2(pipeEnds[0], STDIN_FILENO);
    dup2(screen, STDOUT_FILENO);
    dup2(screen, STDERR_FILENO);
    for (int fd : {pipeEnds[0], pipeEnds[1], screen, terminal}) close(fd);
    ClearEditorEnvironment();
    if (chdir(directory.c_str()) != 0) _exit(126);
    execl(VINKX_BINARY, VINKX_BINARY, "vink", "/NOMEMORY", "new.txt", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(pipeEnds[0]);
  close(screen);
  TerminalRun run;
  const bool written = write(pipeEnds[1], keys.data(), keys.size()) == static_cast<ssize_t>(keys.size());
  close(pipeEnds[1]);
  run.Shown = ReadUntilClosed(terminal);
  close(terminal);
  waitpid(child, &run.Status, 0);
  if (!written) run.Shown += "[keys not written]";
  return run;
}

TEST(OutputOnATerminal, TheEditorsOwnLineEndsStayCrLf) {
  const ScratchDirectory directory("line-ends");
  const TerminalRun run = RunWithOutputOnATerminal(directory.Path(), "1=\x1b\x1b" "ERnone.txt\x1b\x1b");
  EXPECT_EQ(run.Shown,
            "%Can't find file \"new.txt\"\r\n%Creating new file\r\n"
            "*1=$$\r\n1\r\n"
            "*ERnone.txt$$\r\n?SYS   No such file or directory\r\n?UFI   unable to open file none.txt for input\r\n"
            "*\r\n");
  // The last command string failed.
  EXPECT_TRUE(WIFEXITED(run.Status) && WEXITSTATUS(run.Status) == 1) << "wait status " << run.Status;
}

}  // namespace
