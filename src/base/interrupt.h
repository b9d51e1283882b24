// The reaction to a ^C, typed as a key or arriving as an interrupt while
// commands run.
#pragma once

#include "base/command_text.h"
#include "host/host.h"

// The reaction to a ^C key or interrupt.
void HandleCtrlC();
// Handles an interrupt that arrived while commands run as a ^C key would be;
// true when execution must stop (AbortFlag is set). Inline: the driver asks
// after every command.
inline bool AbortRequested() {
  if (HostTakeInterrupt()) HandleCtrlC();
  return Command.AbortFlag;
}
