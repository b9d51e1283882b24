// The search command handlers: S, N, _, E_ and the F search family.
#pragma once

int CmdS();
int CmdN();
int CmdUnderscore();
int CmdEUnderscore();
int CmdFS();
int CmdFN();
int CmdFUnderscore();
int CmdFB();
int CmdFC();
int CmdFD();
int CmdFK();
int CmdFR();
