// The endless main loop: read a command string, run it from a clean start,
// and read the next.
#include "startup/start_up.h"

#include "base/command_text.h"
#include "base/macro_stack.h"
#include "core/dispatch.h"
#include "core/expression.h"
#include "core/loops.h"
#include "files/leaving.h"
#include "host/host.h"
#include "input/input.h"
#include "interpreter/interpreter.h"
#include "terminal/terminal.h"

void RunMainLoop() {
  CommandStart = CommandBuffer;
  CommandEnd = CommandBuffer - 1;
  BeginAsking();
  for (;;) {
    HostSetInterruptCharacter(HostInterruptCharacter::Key);
    ReadCommandString();
    NoteCommandStringRun();
    HostSetInterruptCharacter(HostInterruptCharacter::Signal);
    ZFlush();  // the echo of the whole string shows before a long execution starts
    CommandCursor = CommandBuffer;
    ModifierFlags = 0;
    MacroDepth = -1;
    LoopBase = LoopTop = -1;
    ExprBase = ExprTop = -1;
    if (RunCommandText() < 0) CommandStringFailed = true;
  }
}
