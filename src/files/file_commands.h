// The file and page commands: opening, selecting and closing files, reading
// and writing pages, the page and end flags, and whole files into and out of
// Q-registers.
#pragma once

// Builds the command's text argument into FileNameBuffer; a name longer than
// the host's longest is STL, and FileNameBuffer keeps its old name on failure.
int BuildFileName();
// Says that the file just opened is only read, and why when the reason is
// not null.
void WarnInputOnly(const char* reason);

int CmdER();
int CmdEW();
int CmdEB();
int CmdEP();
int CmdEA();
int CmdEF();
int CmdEK();
int CmdEC();
int CmdEX();
int CmdY();
int CmdEY();
int CmdA();
int CmdP();
int CmdCtrlE();
int CmdCtrlN();
int CmdEQ();
int CmdEPercent();
