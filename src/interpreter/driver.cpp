// The drivers that run a command text: the decoded driver, which takes from
// the decoded form of the text what it has learnt there before and runs the
// inline forms of the hottest commands, and the reference driver, which
// reads every command character at a time through the command table and
// runs whatever is traced.
#include "interpreter/interpreter.h"

#include <array>
#include <cstring>

#include "base/command_text.h"
#include "base/ending.h"
#include "base/interrupt.h"
#include "base/mode_flags.h"
#include "core/decoded_text.h"
#include "core/dispatch.h"
#include "core/expression.h"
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

// The end of a text that ran through: an iteration it left open is reported.
Result EndOfText() {
  if (IterationOpen()) ReportUnterminated();
  return Success();
}

// The interrupt test after each command and the end of the text on a failure.
Result AfterCommand(const Result& result) {
  if (AbortRequested()) return StopForInterrupt();
  if (!result.Done()) return EndUnsuccessfully();
  return Success();
}

// One command character at a time through the command table, from the
// cursor on; no skip takes an end from a decoded form.
Result DriveCharacters() {
  Core.Decoded = nullptr;
  while (Command.CommandCursor <= Command.CommandEnd) {
    if (Command.TraceMode) EchoChar(*Command.CommandCursor);
    if (Result r = AfterCommand(CommandTable[*Command.CommandCursor]()); !r.Done()) return r;
    ++Command.CommandCursor;
  }
  return EndOfText();
}

// The number literal at the cursor, read when it is first met in the radix
// in force; a digit the radix refuses goes to the digit command for its error.
Result RunLiteral() {
  DecodedText& text = *Core.Decoded;
  if (!text.Decoded() || !text.Holds(Command.CommandStart, Command.CommandEnd)) return CmdDigit();
  DecodedEntry& entry = text.At(Command.CommandCursor);
  if (entry.Kind != DecodedKind::Literal || entry.Key != Core.Radix) {
    if (Core.Radix == 8 && *Command.CommandCursor >= '8') return CmdDigit();
    uint32_t value = 0;
    const unsigned char* const last = ReadNumberLiteral(Command.CommandCursor, value);
    entry = DecodedEntry{static_cast<int32_t>(value), text.OffsetOf(last), DecodedKind::Literal,
                         static_cast<uint8_t>(Core.Radix), 0};
  }
  Command.CommandCursor = text.PlaceOf(entry.Extra);
  return PushNumber(entry.Value);
}

// The command table of the decoded driver: the digits begin literals.
std::array<CommandHandler, 256> BuildDecodedTable() {
  std::array<CommandHandler, 256> table = CommandTable;
  for (unsigned char digit = '0'; digit <= '9'; ++digit) table[digit] = RunLiteral;
  return table;
}

const std::array<CommandHandler, 256> DecodedTable = BuildDecodedTable();

// Runs the text through its decoded form while nothing is traced; from a
// command that turns tracing on, the rest goes character by character.
Result DriveDecoded(DecodedText& text) {
  Core.Decoded = &text;
  while (Command.CommandCursor <= Command.CommandEnd) {
    if (Command.TraceMode) return DriveCharacters();
    if (HasInlineForm(*Command.CommandCursor)) {
      const QuickStop stop = RunQuickForms();
      if (stop == QuickStop::Interrupted) return StopForInterrupt();
      if (stop == QuickStop::End) break;
    }
    if (Result r = AfterCommand(DecodedTable[*Command.CommandCursor]()); !r.Done()) return r;
    ++Command.CommandCursor;
  }
  return EndOfText();
}

// Whether the text has an iteration, the step back through which it runs
// its commands again; a text without one runs straight through and has
// nothing to gain from a decoded form.
bool MayRepeat() {
  const auto length = static_cast<std::size_t>(Command.CommandEnd + 1 - Command.CommandStart);
  return Command.CommandEnd >= Command.CommandStart && std::memchr(Command.CommandStart, '<', length) != nullptr;
}

// The decoded form in force is the caller's again when a text ends, however
// it ends.
class KeepCallersForm {
 public:
  KeepCallersForm() : saved_(Core.Decoded) {}
  ~KeepCallersForm() { Core.Decoded = saved_; }
  KeepCallersForm(const KeepCallersForm&) = delete;
  KeepCallersForm& operator=(const KeepCallersForm&) = delete;

 private:
  DecodedText* saved_;
};

}  // namespace

bool DecodedDriverEnabled = true;

Result RunCommandText() {
  const KeepCallersForm keep;
  if (!DecodedDriverEnabled || Command.TraceMode || !MayRepeat()) return DriveCharacters();
  DecodedText text(Command.CommandStart, Command.CommandEnd);
  text.Decode();
  return DriveDecoded(text);
}
