// The search command handlers: S, N, _, E_ and the F search family.
#pragma once

#include "base/result.h"

Result CmdS();
Result CmdN();
Result CmdUnderscore();
Result CmdEUnderscore();
Result CmdFS();
Result CmdFN();
Result CmdFUnderscore();
Result CmdFB();
Result CmdFC();
Result CmdFD();
Result CmdFK();
Result CmdFR();
