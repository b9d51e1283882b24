// Forking, moving the streams into place and starting the program; waiting
// for it with a deadline.
#include "support/program_start.h"

#include <errno.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "support/editor_environment.h"

namespace {

void MoveStreams(const ProgramStart& start) {
  if (start.Input >= 0) dup2(start.Input, STDIN_FILENO);
  if (start.Output >= 0) dup2(start.Output, STDOUT_FILENO);
  if (start.Error >= 0) dup2(start.Error, STDERR_FILENO);
  // Also closes the originals of the descriptors just moved. Were the write end of the program's
  // own input pipe left open here, it would never read an end of file.
  for (int fd = STDERR_FILENO + 1; fd < 1024; ++fd) close(fd);
}

}  // namespace

// The order counts: the editor's variables are cleared before the additions, so an addition may
// set one of them again, and InChild comes before chdir, so a change of user also governs access
// to the directory.
void BecomeProgram(const ProgramStart& start) {
  MoveStreams(start);
  ClearEditorEnvironment();
  for (const auto& [name, value] : start.Environment) setenv(name.c_str(), value.c_str(), 1);
  if (start.InChild) start.InChild();
  if (!start.Directory.empty() && chdir(start.Directory.c_str()) != 0) std::_Exit(126);
  std::vector<char*> argv{const_cast<char*>(start.Program)};
  for (const std::string& argument : start.Arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  // A pending alarm survives exec, so it still ends the program that replaces this process.
  if (start.Watchdog != 0) alarm(start.Watchdog);
  execvp(start.Program, argv.data());
  // Reached only when execvp fails. _Exit skips the exit handlers and stream buffers inherited
  // from the test.
  std::_Exit(127);
}

pid_t StartProgram(const ProgramStart& start) {
  const pid_t child = fork();
  if (child < 0) std::abort();
  if (child == 0) BecomeProgram(start);
  return child;
}

std::optional<int> WaitForProgram(pid_t child, int timeoutSeconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  int status = 0;
  // With WNOHANG waitpid gives 0 while the child runs, so the loop polls every 2 ms.
  for (pid_t ended; (ended = waitpid(child, &status, WNOHANG)) != child;) {
    if (ended < 0 && errno != EINTR) return std::nullopt;
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      // Collects the killed child, so that no zombie is left.
      waitpid(child, nullptr, 0);
      return std::nullopt;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return status;
}
