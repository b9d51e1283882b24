// Asking once before a way out loses changed text, the ends at the end of
// the keys that keep unsaved text first, and ^C^C in a command text.
#include "files/leaving.h"

#include <cstring>

#include "base/command_text.h"
#include "base/ending.h"
#include "buffer/edit_buffer.h"
#include "core/expression.h"
#include "errors/errors.h"
#include "files/command_files.h"
#include "files/recovery.h"
#include "files/streams.h"
#include "host/host.h"
#include "terminal/terminal.h"

LeavingState Leaving;

namespace {

bool IsKeys(WayOut way) { return way == WayOut::CtrlCKeys || way == WayOut::CtrlZKeys; }

bool SomeoneToAsk() {
  return Leaving.Begun && HostKeyboardIsTerminal() && CommandFiles.CommandFileDepth == NoCommandFile;
}

// EX and EG write the buffer to the current output when it is open; the
// other ways out discard every output.
bool BufferIsLost(WayOut way) {
  const bool saved = (way == WayOut::EX || way == WayOut::EG) && Streams.OutputSlots[Streams.CurrentOutput].Open;
  return EditBuffer.TextChanged && !saved;
}

bool OutputsAreLost(WayOut way) { return way != WayOut::EX && way != WayOut::EG && OutputsHoldChangedText(); }

const char* WayName(WayOut way) {
  switch (way) {
    case WayOut::EX: return "EX";
    case WayOut::EG: return "EG";
    case WayOut::CtrlZKeys: return "^Z^Z^Z";
    default: return "^C^C";
  }
}

void Type(const char* text) { ZDspBf(text, std::strlen(text)); }

// Keys were echoed on the line; a command's echo has ended it.
void Warn(WayOut way, bool buffer, bool outputs) {
  if (IsKeys(way)) TypeLineEnd();
  Type("%Leaving now loses ");
  if (buffer) Type("the changed text in the buffer");
  if (buffer && outputs) Type(" and ");
  if (outputs) Type("the changed pages written to the output file");
  Type(Streams.OutputSlots[Streams.CurrentOutput].Open ? ": EX$$ saves it, " : ": EWname$ and then EX$$ save it, ");
  Type(WayName(way));
  Type(" again leaves without it");
  TypeLineEnd();
}

}  // namespace

void BeginAsking() {
  Leaving.Begun = true;
  EditBuffer.TextChanged = false;
}

void NoteCommandStringRun() { ++Leaving.StringsRun; }

bool MayLeave(WayOut way) {
  const bool buffer = BufferIsLost(way);
  const bool outputs = OutputsAreLost(way);
  if ((!buffer && !outputs) || !SomeoneToAsk()) return true;
  if (Leaving.Warned && Leaving.WarnedWay == way && Leaving.WarnedUntil == Leaving.StringsRun) return true;
  Warn(way, buffer, outputs);
  Leaving.Warned = true;
  Leaving.WarnedWay = way;
  Leaving.WarnedUntil = Leaving.StringsRun + (IsKeys(way) ? 0 : 1);
  return false;
}

// A terminal read in raw mode ends only when the terminal has gone.
void LeaveAtEndOfKeys(int status) {
  if (HostKeyboardIsTerminal()) LeaveAfterFailedKeyRead();
  CleanUpAndExit(status);
}

void LeaveAfterFailedKeyRead() {
  if (HostKeyboardIsTerminal()) KeepUnsavedText();
  ReportError(URC);
  CleanUpAndExit(1);
}

Result CmdCtrlC() {
  const bool twice = Command.CommandCursor < Command.CommandEnd && Command.CommandCursor[1] == 3;
  if (twice && MayLeave(WayOut::CtrlCInText)) CleanUpAndExit(OrdinaryExitStatus());
  ClearArguments();
  return StopWithoutMessage();
}
