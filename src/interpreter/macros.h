// Macro calls: pushing and popping the frames of the macro stack, their
// release at the exit, and M itself.
#pragma once

#include "base/result.h"

// Saves the context and points the command text at first .. end (exclusive).
Result PushMacroFrame(const unsigned char* first, const unsigned char* end);
// Restores the caller's context, handing back the macro's top value unless
// the macro failed (its level is then discarded, so no second error shows),
// or W left it and the caller is the text that reads option flags.
Result PopMacroFrame(bool handBackResult = true);

// Exit-time cleanup: removes every frame, releasing local sets and the texts
// the frames took over from their registers.
void ReleaseMacroFrames();

Result CmdM();
