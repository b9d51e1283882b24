// Starting a program in the editor's place: the output is written out, the
// terminal gets its saved mode back and the program replaces the process, so
// that it shares the terminal and nothing of the editor runs afterwards.
#include "host/platform.h"

#include "host/host.h"
#include "host/host_internal.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

constexpr int MostArguments = 8;
constexpr char Shell[] = "/bin/sh";

// A program that cannot be started ends the editor with the status a shell
// gives for it, 127 when it is not found and 126 otherwise, so that a caller
// never takes it for a command that ran and succeeded.
[[noreturn]] void FailToStart(const char* program) {
  const int status = errno == ENOENT ? 127 : 126;
  std::fprintf(stderr, "%s: %s\n", program, std::strerror(errno));
  HostExit(status);
}

}  // namespace

void HostStartProgram(const HostArgument* arguments, int count) {
  HostFlush();
  HostRestoreTerminal();
  PrepareSignalsForProgram();
  if (count < 1 || count > MostArguments) {
    errno = E2BIG;
    FailToStart(count < 1 ? "" : arguments[0].Text);
  }
  char* list[MostArguments + 1];
  for (int k = 0; k < count; ++k) {
    if (std::memchr(arguments[k].Text, '\0', arguments[k].Length) != nullptr) {
      errno = EINVAL;
      FailToStart(arguments[0].Text);
    }
    list[k] = const_cast<char*>(arguments[k].Text);
  }
  list[count] = nullptr;
  execvp(list[0], list);
  FailToStart(list[0]);
}

// The "--" ends the shell's options, so that a text beginning with "-" is
// run as a command, never read as options of the shell.
void HostStartShellCommand(const char* text, std::size_t length) {
  const HostArgument arguments[] = {{Shell, sizeof Shell - 1}, {"-c", 2}, {"--", 2}, {text, length}};
  HostStartProgram(arguments, 4);
}
