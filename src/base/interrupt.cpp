// The ^C reaction: absorbed once when ET asks, the end when ET makes errors
// end the program, else the abort flag that stops the driver.
#include "base/interrupt.h"

#include "base/command_text.h"
#include "base/ending.h"
#include "base/mode_flags.h"

// A termination signal noted at a terminal raises the interrupt too: every
// place that polls for it is a safe point at which the editor then ends.
void HandleCtrlC() {
  if (HostTerminationSignal() != 0) LeaveForTermination();
  if (EtBit(EtAbsorbCtrlC)) {
    ModeFlags.ET = static_cast<int16_t>(static_cast<uint16_t>(ModeFlags.ET) & ~EtAbsorbCtrlC);
    return;
  }
  if (EtBit(EtExitOnError)) CleanUpAndExit(0);
  Command.AbortFlag = true;
}
