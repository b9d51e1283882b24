// The start-up order: the terminal, the work areas, the command line.
// The window follows the terminal's changes while a key is awaited.
#include "startup/start_up.h"

#include "base/mode_flags.h"
#include "host/host.h"
#include "input/input.h"
#include "startup/command_line.h"

// The terminal is a scope (ET bit 512) when it can show the screen.
void SetConsoleMode() {
  HostInitialize();
  const uint16_t scope = HostScreenPossible() ? EtReadOnly512 : 0;
  ModeFlags.ET = static_cast<int16_t>(static_cast<uint16_t>(InitialET) | scope);
}

void StartUp(int argc, char** argv) {
  SetConsoleMode();
  HostSetScreenChangeHandler(FollowTerminalWhileWaiting);
  AllocateWorkAreas();
  BuildCommandLine(argc, argv);
}
