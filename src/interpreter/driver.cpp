// The driver that runs a command text one character at a time, through the
// inline forms of its hottest commands or the command table.
#include "interpreter/interpreter.h"

#include "base/command_text.h"
#include "base/ending.h"
#include "base/interrupt.h"
#include "base/mode_flags.h"
#include "core/dispatch.h"
#include "core/loops.h"
#include "errors/errors.h"
#include "interpreter/quick_forms.h"
#include "terminal/terminal.h"

namespace {

int StopForInterrupt() {
  AbortFlag = 0;
  return Fail(XAB);
}

// One command character at a time through the command table; with Quick,
// an untraced run of commands that have an inline form goes through
// RunQuickForms instead, from the first of them on.
template <bool Quick>
int Drive() {
  while (CommandCursor <= CommandEnd) {
    if (Quick && TraceMode != 1 && HasInlineForm(*CommandCursor)) {
      const QuickStop stop = RunQuickForms();
      if (stop == QuickStop::Interrupted) return StopForInterrupt();
      if (stop == QuickStop::End) break;
    }
    if (TraceMode == 1) EchoChar(*CommandCursor);
    const int result = CommandTable[*CommandCursor]();
    if (AbortRequested()) return StopForInterrupt();
    if (result < 0) {
      if (EtBit(EtExitOnError)) CleanUpAndExit(1);
      return -1;
    }
    ++CommandCursor;
  }
  if (IterationOpen()) ReportUnterminated();
  return 0;
}

}  // namespace

bool QuickFormsEnabled = true;

int RunCommandText() { return QuickFormsEnabled ? Drive<true>() : Drive<false>(); }
