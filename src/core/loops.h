// The loop stack: one entry per open iteration, each macro level seeing only
// the entries above its base.
#pragma once

#include "core/core_state.h"

inline bool IterationOpen() { return Core.LoopTop != Core.LoopBase; }
