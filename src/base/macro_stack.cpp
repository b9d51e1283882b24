// The frames of the macro stack and the register texts they run.
#include "base/macro_stack.h"

MacroStackState Macros;

// At top level MacroDepth is -1, so the loop finds nothing; frames that already own their text are
// passed over.
bool MacroTextIsRunning(const unsigned char* text) {
  for (int depth = 0; depth <= Macros.MacroDepth; ++depth) {
    if (Macros.MacroStack[depth].RunningText == text && !Macros.MacroStack[depth].OwnsRunningText) return true;
  }
  return false;
}

bool HandOverRunningText(const unsigned char* text) {
  for (int depth = 0; depth <= Macros.MacroDepth; ++depth) {
    if (Macros.MacroStack[depth].RunningText == text && !Macros.MacroStack[depth].OwnsRunningText) {
      // Inner frames running the same text return earlier, so the outermost can free it last.
      Macros.MacroStack[depth].OwnsRunningText = true;
      return true;
    }
  }
  return false;
}
