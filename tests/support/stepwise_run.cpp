/*
 * Feeds a child program its keys through a pipe while its output and errors go to a scratch file,
 * which the parent reads again and again to see how far the program has come. Once enough prompts
 * have appeared the caller's change runs, then the remaining keys are sent and the pipe is closed.
 * Trouble with writing or ending is added to the returned text, so that a comparison with the
 * expected text shows it.
 */
#include "support/stepwise_run.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "support/program_start.h"
#include "support/scratch_directory.h"
#include "support/whole_files.h"

namespace fs = std::filesystem;

namespace {

// Waits until the editor has typed its prompt `count` times; false after ten seconds.
bool WaitForPrompts(const fs::path& output, long count) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < limit) {
    const std::string typed = ReadWholeFile(output);
    // Counts every asterisk in the output so far, so one that the program types for another reason
    // counts as a prompt too.
    if (std::count(typed.begin(), typed.end(), '*') >= count) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

// Makes a single write call; a short write counts as a failure and is not continued.
bool WriteAll(int descriptor, const std::string& bytes) {
  return write(descriptor, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
}

}  // namespace

std::string RunInSteps(const StepwiseRun& run) {
  int keys[2];
  if (pipe(keys) != 0) std::abort();
  const ScratchDirectory scratch("steps-output");
  const fs::path typedInto = scratch.Path() / "typed";
  const int out = open(typedInto.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (out < 0) std::abort();
  const pid_t child = StartProgram({.Directory = run.Directory,
                                    .Input = keys[0],
                                    .Output = out,
                                    .Error = out,
                                    .Arguments = run.Arguments,
                                    .InChild = run.InChild});
  // The child has its own copies by now; the parent keeps only the end it writes keys to.
  close(keys[0]);
  close(out);
  long prompts = 1;
  // One prompt at the start and one more after each double escape. The search resumes past both
  // characters, so four escapes in a row count as two pairs, making three prompts.
  for (std::size_t at = run.First.find("\x1b\x1b"); at != std::string::npos; at = run.First.find("\x1b\x1b", at + 2)) {
    prompts += 1;
  }
  bool written = WriteAll(keys[1], run.First);
  // The change is skipped when the prompts do not appear in time, but the rest of the keys is
  // still sent.
  if (written && WaitForPrompts(typedInto, prompts) && run.Change) run.Change();
  written = written && WriteAll(keys[1], run.Rest);
  // Gives the program its end of input, so this must come before the wait.
  close(keys[1]);
  const bool ended = WaitForProgram(child, 10).has_value();
  std::string typed = ReadWholeFile(typedInto);
  if (!written) typed += "\n(the keys could not all be written)";
  if (!ended) typed += "\n(the program did not end)";
  return typed;
}
