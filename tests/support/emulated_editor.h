// The real program on a pseudo-terminal whose output is shown by a terminal
// emulator: a test types keys, waits (with a deadline) until the emulated
// screen shows what it expects, resizes the terminal, sends signals, and at
// the end reads the exit status and the mode the terminal was left in.
// The program runs as a shell's job, in a scratch directory of its own,
// with the terminal kind the test names in TERM.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/child_process.h"
#include "support/scratch_directory.h"
#include "support/virtual_terminal.h"

struct EmulatedStart {
  std::string Term = "xterm-256color";
  int Rows = 24;
  int Columns = 80;
  std::vector<std::string> Arguments{};
  std::vector<std::pair<std::string, std::string>> Environment{};  // besides TERM
  std::string ShownBefore{};  // what the screen shows when the program starts, as a shell left it
  const char* Program = VINKX_BINARY;
};

class EmulatedEditor {
 public:
  using Shows = std::function<bool(const VirtualTerminal&)>;

  explicit EmulatedEditor(const EmulatedStart& start);

  // The screen as of the last wait.
  const VirtualTerminal& Screen() const { return screen_; }
  const std::string& Directory() const { return directory_; }
  bool Type(std::string_view keys);
  // Waits until the screen shows what `shows` looks for; false when the
  // deadline passed first.
  bool WaitUntil(const Shows& shows, int timeoutMs = host_test::DefaultTimeoutMs);
  // Waits until some row of the screen holds the text.
  bool WaitForText(const std::string& text, int timeoutMs = host_test::DefaultTimeoutMs);
  // Resizes the emulator and then the pseudo-terminal.
  bool Resize(int rows, int columns);
  // Sends the signal to the program's job.
  bool Signal(int signalNumber);
  // The program's process group, stopped or not.
  pid_t Job() const { return job_; }
  // The wait status once the program has ended, with all its output shown.
  std::optional<int> WaitForExit(int timeoutMs = host_test::DefaultTimeoutMs);
  // How the terminal's mode now differs from the one it started in; empty
  // when it is the same.
  std::string ModeChanges() const;

 private:
  void ShowWhatArrived();

  ScratchDirectory scratch_;
  std::string directory_;
  termios startMode_;
  VirtualTerminal screen_;
  host_test::ChildProcess child_;
  pid_t job_;
  std::size_t shown_ = 0;  // bytes of the child's output fed to the screen
};
