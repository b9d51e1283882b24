// The edit buffer's side of taking back a command string.
#pragma once

#include "base/result.h"

struct JournalUnit;

// Puts back the text, the pointer and whether the text had changed since it
// was last read or written, as they were before the unit's string:
// the room the old text needs is made first, so that MEM leaves the text as
// it is; then each change is reversed, the newest first.
Result TakeBackTextChanges(const JournalUnit& unit);
