// The frames of the macro stack and the register texts they run.
#include "base/macro_stack.h"

MacroFrame MacroStack[MacroStackSize];
int MacroDepth = -1;

bool MacroTextIsRunning(const unsigned char* text) {
  for (int depth = 0; depth <= MacroDepth; ++depth) {
    if (MacroStack[depth].RunningText == text && !MacroStack[depth].OwnsRunningText) return true;
  }
  return false;
}

bool HandOverRunningText(const unsigned char* text) {
  for (int depth = 0; depth <= MacroDepth; ++depth) {
    if (MacroStack[depth].RunningText == text && !MacroStack[depth].OwnsRunningText) {
      MacroStack[depth].OwnsRunningText = true;
      return true;
    }
  }
  return false;
}
