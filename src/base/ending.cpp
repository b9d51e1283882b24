// The ordinary exit, which releases everything once, and the end for a
// termination signal, which keeps the unsaved text first.
#include "base/ending.h"

#include "base/command_text.h"
#include "host/host.h"

namespace {

EndingWork Work = {nullptr, nullptr};

}  // namespace

void SetEndingWork(EndingWork work) { Work = work; }

// A failed terminal write inside the cleanup comes back here; the cleanup is
// not started a second time. However the cleanup ends, also by a fatal end
// inside it, the next exit of a host that returns from HostExit cleans up again.
// Once a termination signal is noted, every way out keeps the unsaved text
// first (a terminal that has gone fails the next write).
void CleanUpAndExit(int status) {
  if (HostTerminationSignal() != 0) LeaveForTermination();
  static bool releasing = false;
  if (!releasing && Work.ReleaseAll != nullptr) {
    struct Released {
      ~Released() { releasing = false; }
    };
    releasing = true;
    const Released released;
    Work.ReleaseAll();
  }
  HostExit(status);
}

int OrdinaryExitStatus() { return Command.CommandStringFailed && !HostKeyboardIsTerminal() ? 1 : 0; }

// What the commands typed is shown before the end, where the terminal still
// takes it.
void LeaveForTermination() {
  const int signalNumber = HostTerminationSignal();
  HostFlush();
  if (Work.KeepUnsavedText != nullptr) Work.KeepUnsavedText();
  HostEndForSignal(signalNumber);
}
