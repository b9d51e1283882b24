// The one way the tests start the real program as a child process: its
// standard streams on descriptors the test gives, its directory, arguments
// and environment additions, without the editor's own variables of the test's
// environment and without any other descriptor of the test. Every wait has a
// deadline, so a program that hangs fails its test instead of blocking it.
#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct ProgramStart {
  std::string Directory{};  // where the program runs; empty, where the test runs
  int Input = -1;           // its fd 0, fd 1 and fd 2; -1 leaves the test's own
  int Output = -1;
  int Error = -1;
  std::vector<std::string> Arguments{};                            // after the program's name
  std::vector<std::pair<std::string, std::string>> Environment{};  // set after the editor's own are cleared
  std::function<void()> InChild{};     // when set, runs in the child just before it changes directory
  unsigned Watchdog = 0;               // when not 0, a SIGALRM ends the program after that many seconds
  const char* Program = VINKX_BINARY;  // a name without a "/" is looked up on the search path
};

// Turns this process, a child of the test, into the program.
[[noreturn]] void BecomeProgram(const ProgramStart& start);

// Forks a child that becomes the program and returns its process id. A
// child that cannot change directory ends with status 126, one whose program
// cannot start with 127.
pid_t StartProgram(const ProgramStart& start);

// The wait status once the child has ended; none when it was still running
// after the given seconds, and then it is killed and waited for.
std::optional<int> WaitForProgram(pid_t child, int timeoutSeconds);
