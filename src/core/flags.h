// The flag commands: the eight mode flag words read and set by one generic command.
#pragma once

#include <cstdint>

int FlagCommand(int16_t& word);

int CmdED();
int CmdEH();
int CmdES();
int CmdET();
int CmdEU();
int CmdEV();
int CmdEZ();
int CmdCtrlX();
