// The lowest output layer: every byte shown on the terminal goes out through
// one write here, which also decides where it goes: once standard output has
// carried an output file, for the rest of the run, everything the editor says
// of its own accord goes to standard error, and only what a type-out command
// of the user's commands types joins the file's bytes on standard output.
// What the editor said before and still holds back moves to standard error
// with it (the host does that), so that a start-up message never comes
// before the text. A failed write ends the program with status 1,
// and from then on nothing more is written, so the exit work runs once and
// silently.
#include "terminal/terminal.h"

#include "base/ending.h"
#include "host/host.h"

TerminalOutputState TerminalOut;
TerminalSink TerminalSinkForTests = nullptr;

namespace {

[[noreturn]] void EndAfterFailedWrite() {
  TerminalOut.TerminalWriteFailed = true;
  CleanUpAndExit(1);
}

// True when the bytes were all taken, or are dropped after an earlier failure.
bool WriteToTerminal(const void* bytes, std::size_t count) {
  if (TerminalOut.TerminalWriteFailed) return true;
  if (TerminalSinkForTests != nullptr) {
    TerminalSinkForTests(bytes, count);
    return true;
  }
  return Zfwrite(bytes, count) == count;
}

}  // namespace

ScriptTypeout::ScriptTypeout(bool asked) : outer(TerminalOut.ScriptTypeout) { TerminalOut.ScriptTypeout = asked; }

ScriptTypeout::~ScriptTypeout() { TerminalOut.ScriptTypeout = outer; }

bool OwnTextGoesToErrors() { return !TerminalOut.ScriptTypeout && HostStandardOutputIsData(); }

std::size_t Zfwrite(const void* bytes, std::size_t count) {
  if (OwnTextGoesToErrors()) return HostWriteToErrors(bytes, count);
  return TerminalOut.ScriptTypeout ? HostWriteTypeout(bytes, count) : HostWrite(bytes, count);
}

void ZOutByte(unsigned char byte) {
  if (!WriteToTerminal(&byte, 1)) EndAfterFailedWrite();
}

void ZDspBf(const void* bytes, std::size_t count) {
  if (WriteToTerminal(bytes, count)) return;
  // The terminal output has just failed: the message goes where it can be seen.
  static const char message[] = "\nZDspBf: Zfwrite() failed, unable to write to terminal\n";
  HostWriteError(message, sizeof message - 1);
  EndAfterFailedWrite();
}

void ZFlush() {
  if (!TerminalOut.TerminalWriteFailed && !HostFlush()) EndAfterFailedWrite();
}
