// The loop stack: one entry per open iteration, each macro level seeing only
// the entries above its base.
#pragma once

#include <cstdint>

constexpr int LoopStackSize = 32;

struct LoopEntry {
  int32_t Count;               // passes still to run; -1 means no limit
  const unsigned char* Start;  // the < that opened the iteration
};

extern LoopEntry LoopStack[LoopStackSize];
extern int LoopTop;   // innermost open iteration
extern int LoopBase;  // LoopTop when the current macro level began

inline bool IterationOpen() { return LoopTop != LoopBase; }
