// The file and page commands: opening, selecting and closing files, reading
// and writing pages, the page and end flags, and whole files into and out of
// Q-registers.
#pragma once

#include "base/result.h"

// Builds the command's text argument into FileNameBuffer; a name longer than
// the host's longest is STL, and FileNameBuffer keeps its old name on failure.
Result BuildFileName();
// Says that the file just opened is only read, and why when the reason is
// not null.
void WarnInputOnly(const char* reason);

Result CmdER();
Result CmdEW();
Result CmdEB();
Result CmdEP();
Result CmdEA();
Result CmdEF();
Result CmdEK();
Result CmdEC();
Result CmdEX();
Result CmdY();
Result CmdEY();
Result CmdA();
Result CmdP();
Result CmdCtrlE();
Result CmdCtrlN();
Result CmdEQ();
Result CmdEPercent();
