// The ends of the program: the ordinary exit with its cleanup and the end
// forced by a termination signal. The work of either belongs to the layers
// that own what is released or kept, which hand it over here at start-up.
#pragma once

// What the ends do before the process goes: release every stream, work area
// and register text; keep the text the user changed and has not saved.
struct EndingWork {
  void (*ReleaseAll)();
  void (*KeepUnsavedText)();
};
// Takes the work the ends do from now on.
void SetEndingWork(EndingWork work);

[[noreturn]] void CleanUpAndExit(int status);
// The status of an ordinary way out (EX, EG with no command, ^C^C, ^Z^Z^Z,
// the end of the command input): 1 when the commands do not come from a
// terminal and a command string or the start-up stopped on an error, so that
// a script's caller can tell failure from success; else 0.
int OrdinaryExitStatus();
// The end after a termination signal noted at a terminal: unsaved text kept,
// status 128 plus the signal's number.
[[noreturn]] void LeaveForTermination();
