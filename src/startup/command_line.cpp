// Joining the arguments into Q-register Z and running the start-up macro on
// them before the first prompt.
#include "startup/command_line.h"

#include <cstring>

#include "base/command_text.h"
#include "base/ending.h"
#include "base/macro_stack.h"
#include "core/core_state.h"
#include "errors/errors.h"
#include "interpreter/interpreter.h"
#include "qregisters/qregisters.h"
#include "startup/command_words.h"
#include "terminal/terminal.h"

namespace {

// The start-up macro takes every blank (space or tab) out of a file name
// outside a pair of double quotes, so an argument with a blank is quoted.
bool HoldsBlank(const char* argument) { return std::strpbrk(argument, " \t") != nullptr; }

// A word after "--" is put between double quotes too, so that the macro
// takes it as a name even when it begins like an option.
bool IsQuoted(int argc, char** argv, int k) { return HoldsBlank(argv[k]) || k >= FirstNameOnlyArgument(argc, argv); }

bool HoldsQuote(const char* argument) { return std::strchr(argument, '"') != nullptr; }

// A command line that does not fit is refused whole: cutting it could open
// or create a file the user did not name.
[[noreturn]] void RefuseLongLine() {
  static const char message[] = "?Command line too long: more than 8448 characters\r\n";
  static_assert(CommandLineCapacity == 8448, "the message names the capacity");
  TypeOwnText(message, sizeof message - 1);
  CleanUpAndExit(1);
}

// The start-up macro takes the first two double quotes of the line as a
// pair and drops them: beside the quotes put around a name with blanks, a
// double quote of an argument would pair with one of them and change the
// name, so such a line is refused.
[[noreturn]] void RefuseQuotes() {
  static const char message[] = "?Command line holds a double quote beside a name with blanks\r\n";
  TypeOwnText(message, sizeof message - 1);
  CleanUpAndExit(1);
}

bool QuotesAreAmbiguous(int argc, char** argv) {
  bool quoted = false;
  bool quote = false;
  for (int k = 1; k < argc; ++k) {
    quoted = quoted || IsQuoted(argc, argv, k);
    quote = quote || HoldsQuote(argv[k]);
  }
  return quoted && quote;
}

}  // namespace

std::size_t JoinedArgumentsLength(int argc, char** argv) {
  std::size_t length = 0;
  for (int k = 1; k < argc; ++k) {
    if (IsEndOfOptions(argc, argv, k)) continue;
    length += std::strlen(argv[k]) + (IsQuoted(argc, argv, k) ? 2 : 0) + (k > 1 ? 1 : 0);
  }
  return length;
}

void JoinArguments(int argc, char** argv, unsigned char* text) {
  for (int k = 1; k < argc; ++k) {
    if (IsEndOfOptions(argc, argv, k)) continue;
    if (k > 1) *text++ = ' ';
    const bool quoted = IsQuoted(argc, argv, k);
    if (quoted) *text++ = '"';
    const std::size_t length = std::strlen(argv[k]);
    std::memcpy(text, argv[k], length);
    text += length;
    if (quoted) *text++ = '"';
  }
}

void BuildCommandLine(int argc, char** argv) {
  const std::size_t length = JoinedArgumentsLength(argc, argv);
  if (length > CommandLineCapacity) RefuseLongLine();
  if (QuotesAreAmbiguous(argc, argv)) RefuseQuotes();
  RefuseMisreadWords(argc, argv);
  QRegisters.CurrentQRegister = &QRegisters.GlobalQRegisters[QRegisterIndex('Z')];
  if (length > 0) {
    if (!ReserveQRegisterText(length).Done()) HostExit(1);
    JoinArguments(argc, argv, QRegisters.CurrentQRegister->TextEnd);
    QRegisters.CurrentQRegister->TextEnd += length;
  }
  QRegister& lineEnds = QRegisters.TopLevelLocalQRegisters[QRegisterIndex('M')];
  lineEnds.Number = LineEndsAreCrLf() ? -1 : 0;
  Macros.OptionFlagsText = ClparsText;
  BeginCommandText(ClparsText, ClparsText + ClparsTextLength - 1);
  const int base = QRegisters.QRegisterStackDepth;
  TerminalOut.StartUpMacroRuns = true;
  const bool started = RunCommandText().Done();
  TerminalOut.StartUpMacroRuns = false;
  lineEnds.Number = 0;
  if (started) return;
  PutBackAfterFailedStart(base);
  Command.CommandStringFailed = true;
}
