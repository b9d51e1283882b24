// The loop stack of open iterations.
#include "core/loops.h"

LoopEntry LoopStack[LoopStackSize];
int LoopTop = -1;
int LoopBase = -1;
