// The driver of the one interpreter of the process: it runs a command text,
// one command at a time, until its end or a failure.
#pragma once

#include "base/result.h"

// Executes the current command text from CommandCursor through CommandEnd.
Result RunCommandText();
// Whether texts run through their decoded form; when clear, every text runs
// through the reference driver, one command character at a time through the
// command table, as the differential fuzz target and the tests compare.
extern bool DecodedDriverEnabled;
