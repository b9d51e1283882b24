// The interpreter core's state, and the top level a command text begins at.
#include "core/core_state.h"

#include "base/command_text.h"
#include "base/macro_stack.h"

CoreState Core;

void BeginCommandText(const unsigned char* start, const unsigned char* end) {
  Command.CommandStart = Command.CommandCursor = start;
  Command.CommandEnd = end;
  Macros.MacroDepth = -1;
  Core.ModifierFlags = 0;
  Core.LoopBase = Core.LoopTop = -1;
  Core.ExprBase = Core.ExprTop = -1;
}
