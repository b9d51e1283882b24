// The start-up order: the terminal, the work areas, the command line.
#include "startup/start_up.h"

#include "base/mode_flags.h"
#include "host/host.h"
#include "startup/command_line.h"

void SetConsoleMode() {
  HostInitialize();
  ModeFlags.ET = InitialET;
}

void StartUp(int argc, char** argv) {
  SetConsoleMode();
  AllocateWorkAreas();
  BuildCommandLine(argc, argv);
}
