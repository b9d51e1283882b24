// The ways out of the editor that can lose text the user changed: asked once
// at a terminal before such a way out is taken; the ends when the keys give
// out, which first keep the unsaved text; and ^C in a command text.
#pragma once

#include "base/result.h"

enum class WayOut { EX, EG, CtrlCInText, CtrlCKeys, CtrlZKeys };

// Whether the ways out ask, and the one refused last.
struct LeavingState {
  bool Begun = false;             // the first prompt has been reached
  long StringsRun = 0;            // command strings run since then
  bool Warned = false;            // a way out was refused
  WayOut WarnedWay = WayOut::EX;  // which one
  long WarnedUntil = 0;           // the value of StringsRun at which it may be given again
};

extern LeavingState Leaving;

// From the first prompt on, the ways out ask when the keys come from a
// terminal and no command file runs.
void BeginAsking();
// Counts a command string that is about to run.
void NoteCommandStringRun();
// True when the way out may be taken now: it loses nothing the user changed,
// nobody is there to ask, or the same way out was refused right before (in
// the command string before, or for keys since the last string ran).
// Otherwise types what it would lose and how to keep it, and is false.
bool MayLeave(WayOut way);
// The end of the keys; from a terminal, which then has gone, as a failed read.
[[noreturn]] void LeaveAtEndOfKeys(int status);
// A failed read of the keys: unsaved text kept, URC, status 1.
[[noreturn]] void LeaveAfterFailedKeyRead();

// ^C in a command text: ^C^C leaves the editor when MayLeave allows it;
// otherwise the text stops without a message.
Result CmdCtrlC();
