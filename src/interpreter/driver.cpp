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

Result StopForInterrupt() {
  Command.AbortFlag = false;
  return Fail(XAB);
}

// A failed command and a stop without a message end the text alike: the
// program ends here when ET asks for it, and the text's caller sees -1.
Result EndUnsuccessfully() {
  if (EtBit(EtExitOnError)) CleanUpAndExit(1);
  return Failure();
}

// One command character at a time through the command table; with Quick,
// an untraced run of commands that have an inline form goes through
// RunQuickForms instead, from the first of them on.
template <bool Quick>
Result Drive() {
  while (Command.CommandCursor <= Command.CommandEnd) {
    if (Quick && !Command.TraceMode && HasInlineForm(*Command.CommandCursor)) {
      const QuickStop stop = RunQuickForms();
      if (stop == QuickStop::Interrupted) return StopForInterrupt();
      if (stop == QuickStop::End) break;
    }
    if (Command.TraceMode) EchoChar(*Command.CommandCursor);
    const Result result = CommandTable[*Command.CommandCursor]();
    if (AbortRequested()) return StopForInterrupt();
    if (!result.Done()) return EndUnsuccessfully();
    ++Command.CommandCursor;
  }
  if (IterationOpen()) ReportUnterminated();
  return Success();
}

}  // namespace

bool QuickFormsEnabled = true;

Result RunCommandText() { return QuickFormsEnabled ? Drive<true>() : Drive<false>(); }
