// The version of a file being read or replaced: a regular file's identity is
// recorded when it is opened, and another program's change to it is found
// before more of it is read and before it is replaced.
#pragma once

#include "base/result.h"
#include "files/streams.h"

// Records the name and the version of the file just opened on the slot; -1
// (the host's error kept for the report) when its status cannot be read.
int RecordInputIdentity(InputSlot& s, const char* name);
// Before more of an input file is read: -1 when it is no longer the version
// being read, after a word that names it. The new version is then the one
// being read (and the one a close of the same file replaces), so the same
// command given again reads on.
int CheckInputUnchanged(InputSlot& s);
// Records the version of the file an output slot will replace: the one an
// open input reads, when it reads the same file. On failure the slot's
// stream and written file are given up (the host's error kept for the report).
int RecordTargetIdentity(OutputSlot& s);
// Before the files are finished (EC, EX, EG) and before anything is written:
// fails (UCO) when the target of output slot 0 or 1 is no longer the version
// recorded, after a word that names it; the page stays in the buffer. That
// version then counts as seen, as below.
Result CheckTargetsBeforeFinishing();
// Before an output slot's target is replaced: fails (UCO, the slot left open)
// when it is no longer the version recorded, after a word that names it and
// the file holding the new text. That version then counts as seen: the same
// close given again replaces it and keeps it as the backup.
Result CheckTargetUnchanged(int slot);
