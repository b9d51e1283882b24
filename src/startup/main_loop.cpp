// The endless main loop: read a command string, run it from a clean start,
// and read the next.
#include "startup/start_up.h"

#include "base/command_text.h"
#include "core/core_state.h"
#include "files/leaving.h"
#include "host/host.h"
#include "input/input.h"
#include "interpreter/interpreter.h"
#include "terminal/terminal.h"

void RunMainLoop() {
  Command.CommandStart = Command.CommandBuffer;
  Command.CommandEnd = Command.CommandBuffer - 1;
  BeginAsking();
  for (;;) {
    HostSetInterruptCharacter(HostInterruptCharacter::Key);
    ReadCommandString();
    NoteCommandStringRun();
    HostSetInterruptCharacter(HostInterruptCharacter::Signal);
    ZFlush();  // the echo of the whole string shows before a long execution starts
    BeginCommandText(Command.CommandBuffer, Command.CommandEnd);
    BeginTypedString();
    if (!RunCommandText().Done()) Command.CommandStringFailed = true;
    EndTypedString();
  }
}
