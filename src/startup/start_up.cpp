// The start-up order: the terminal, the work areas, the command line.
#include "startup/start_up.h"

#include "base/mode_flags.h"
#include "host/host.h"
#include "startup/command_line.h"

// The terminal is a scope (ET bit 512) when it can show the screen.
void SetConsoleMode() {
  HostInitialize();
  const uint16_t scope = HostScreenPossible() ? EtReadOnly512 : 0;
  ModeFlags.ET = static_cast<int16_t>(static_cast<uint16_t>(InitialET) | scope);
}

void StartUp(int argc, char** argv) {
  SetConsoleMode();
  AllocateWorkAreas();
  BuildCommandLine(argc, argv);
}
