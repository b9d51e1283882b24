// The driver of the one interpreter of the process: it runs a command text,
// one command at a time, until its end or a failure.
#pragma once

#include "base/result.h"

// Executes the current command text from CommandCursor through CommandEnd.
Result RunCommandText();
// Whether the driver takes the inline forms of its hottest commands; the
// differential fuzz target clears it to run the command table alone.
extern bool QuickFormsEnabled;
