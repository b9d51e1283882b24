// The commands that insert, delete and move at the pointer.
#pragma once

#include <cstdint>

int CmdI();
int CmdCtrlI();
int CmdBackslash();
int CmdD();
int CmdK();
int CmdC();
int CmdR();
int CmdJ();
int CmdL();
int CmdCtrlQ();
int CmdCtrlV();
int CmdCtrlW();
