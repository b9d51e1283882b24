// The flag commands: the eight mode flag words read and set by one generic command.
#pragma once

#include "base/result.h"

#include <cstdint>

Result FlagCommand(int16_t& word);

Result CmdED();
Result CmdEH();
Result CmdES();
Result CmdET();
Result CmdEU();
Result CmdEV();
Result CmdEZ();
Result CmdCtrlX();
