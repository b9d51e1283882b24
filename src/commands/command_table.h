// The tables of the two-letter families that the command table fills
// beside the one-character commands.
#pragma once

#include <array>

#include "core/dispatch.h"

extern const std::array<CommandHandler, 26> ETable;  // E followed by A..Z
