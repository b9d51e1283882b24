#include "support/stepwise_run.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "support/editor_environment.h"
#include "support/whole_files.h"

namespace fs = std::filesystem;

namespace {

// Waits until the editor has typed its prompt `count` times; false after ten seconds.
bool WaitForPrompts(const fs::path& output, long count) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < limit) {
    const std::string typed = ReadWholeFile(output);
    if (std::count(typed.begin(), typed.end(), '*') >= count) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

bool WriteAll(int descriptor, const std::string& bytes) {
  return write(descriptor, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
}

}  // namespace

std::string RunInSteps(const StepwiseRun& run) {
  int keys[2];
  if (pipe(keys) != 0) std::abort();
  char pattern[] = "/tmp/vinkx-steps-output-XXXXXX";
  const int out = mkstemp(pattern);
  if (out < 0) std::abort();
  const pid_t child = fork();
  if (child == 0) {
    ClearEditorEnvironment();
    if (run.InChild) run.InChild();
    if (chdir(run.Directory.c_str()) != 0) _exit(126);
    dup2(keys[0], 0);
    dup2(out, 1);
    dup2(out, 2);
    close(keys[1]);
    std::vector<char*> arguments{const_cast<char*>(VINKX_BINARY)};
    for (const std::string& argument : run.Arguments) arguments.push_back(const_cast<char*>(argument.c_str()));
    arguments.push_back(nullptr);
    execv(VINKX_BINARY, arguments.data());
    _exit(127);
  }
  close(keys[0]);
  close(out);
  long prompts = 1;
  for (std::size_t at = run.First.find("\x1b\x1b"); at != std::string::npos; at = run.First.find("\x1b\x1b", at + 2)) {
    prompts += 1;
  }
  bool written = WriteAll(keys[1], run.First);
  if (written && WaitForPrompts(pattern, prompts) && run.Change) run.Change();
  written = written && WriteAll(keys[1], run.Rest);
  close(keys[1]);
  int status = 0;
  waitpid(child, &status, 0);
  std::string typed = ReadWholeFile(pattern);
  fs::remove(pattern);
  if (!written) typed += "\n(the keys could not all be written)";
  return typed;
}
