// The start-up file VINK.INI of the current directory runs only once the
// user has allowed that very file: its absolute name and the SHA-256 of its
// content stand in a list in the user's own state directory
// ($XDG_STATE_HOME/vinkx, else ~/.local/state/vinkx). Anyone who can write
// the directory can plant the file; only the user can put it on the list.
#pragma once

#include "base/result.h"

// :EGDIR: the first page of the current directory's VINK.INI goes into the
// buffer at the pointer when the file is on the list with its content as it
// is; a file that is not, is changed, is no ordinary file or is a symbolic
// link is left alone with a warning, and a missing one silently. Pushes -1
// when the page was inserted, else 0; fails (MEM) when it did not fit.
Result AnswerStartupFile();
// vinkx --allow-ini: puts the current directory's VINK.INI, as it is now, on
// the list, in place of an older entry for the same name. Says what it did;
// the exit status, 0 or 1.
int AllowStartupFile();
