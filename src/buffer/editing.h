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

// The count of C, D, K, L and R: `absent` when the current level is empty,
// else the number popped, a level holding only "-" counting as -1.
int PopCount(int32_t absent, int32_t& n);
