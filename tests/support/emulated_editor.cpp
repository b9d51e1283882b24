// The emulator is fed from the child's output each time the test looks.
#include "support/emulated_editor.h"

#include <signal.h>

#include <chrono>

#include "host/terminal_mode.h"

namespace {

// Works on a copy and puts TERM last, after the variables the test gave.
std::vector<std::pair<std::string, std::string>> WithTerm(const EmulatedStart& start) {
  std::vector<std::pair<std::string, std::string>> environment = start.Environment;
  environment.emplace_back("TERM", start.Term);
  return environment;
}

winsize SizeOf(const EmulatedStart& start) {
  return winsize{static_cast<unsigned short>(start.Rows), static_cast<unsigned short>(start.Columns), 0, 0};
}

}  // namespace

// Members are set up in the order the class declares them, which the child relies on: it takes the
// directory and the mode made before it.
EmulatedEditor::EmulatedEditor(const EmulatedStart& start)
    : scratch_("emulated"),
      directory_(scratch_.Path().string()),
      startMode_(host_test::LineMode()),
      screen_(start.Rows, start.Columns),
      child_(start.Program, directory_.c_str(), startMode_, true, start.Arguments, WithTerm(start), SizeOf(start)),
      job_(-1) {
  // Fed straight to the screen and not counted in shown_, which counts the child's bytes alone.
  screen_.Feed(start.ShownBefore);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(host_test::DefaultTimeoutMs);
  const auto waiting = [this] { return job_ <= 0 || job_ == child_.Pid(); };
  // Each pass asks again for the foreground group, and waits while there is none or it is still
  // the child's own, until the job has a group of its own.
  while ((job_ = child_.ForegroundGroup(), waiting()) && std::chrono::steady_clock::now() < deadline) {
    child_.Receive(1);
  }
}

void EmulatedEditor::ShowWhatArrived() {
  const std::string& out = child_.Out();
  // Feeds only what is new: with 100 bytes received and 60 shown, the last 40.
  screen_.Feed(std::string_view(out).substr(shown_));
  shown_ = out.size();
}

bool EmulatedEditor::Type(std::string_view keys) {
  const bool typed = child_.Type(keys);
  ShowWhatArrived();
  return typed;
}

bool EmulatedEditor::WaitUntil(const Shows& shows, int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    // Looks before testing the deadline, so even a timeout of 0 gets one look, and output from the
    // last wait is still seen.
    ShowWhatArrived();
    if (shows(screen_)) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    child_.Receive(10);
  }
}

bool EmulatedEditor::WaitForText(const std::string& text, int timeoutMs) {
  return WaitUntil(
      [&text](const VirtualTerminal& screen) {
        // The text must lie within one row; text wrapped onto the next is not found.
        for (int row = 0; row < screen.Rows(); ++row) {
          if (screen.Row(row).find(text) != std::string::npos) return true;
        }
        return false;
      },
      timeoutMs);
}

bool EmulatedEditor::Resize(int rows, int columns) {
  // Output that has already arrived is drawn at the old size first.
  ShowWhatArrived();
  screen_.Resize(rows, columns);
  return child_.Resize(static_cast<unsigned short>(rows), static_cast<unsigned short>(columns));
}

// A negative number signals the whole group. The guard matters because 0 would reach the test's
// own group.
bool EmulatedEditor::Signal(int signalNumber) { return job_ > 0 && kill(-job_, signalNumber) == 0; }

std::optional<int> EmulatedEditor::WaitForExit(int timeoutMs) {
  const std::optional<int> status = child_.WaitForExit(timeoutMs);
  // Shows what came in during the wait, so that the screen includes the program's last output.
  ShowWhatArrived();
  return status;
}

std::string EmulatedEditor::ModeChanges() const {
  return host_test::ModeDifferences(startMode_, host_test::ModeOf(child_.Terminal()));
}
