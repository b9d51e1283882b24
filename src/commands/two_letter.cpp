// The two-letter command families: E followed by a letter, % or _, and F
// followed by one of the characters of its fixed list.
#include "base/char_class.h"
#include "base/command_text.h"
#include "commands/command_table.h"
#include "core/dispatch.h"
#include "core/flow.h"
#include "errors/errors.h"
#include "files/file_commands.h"
#include "search/search_commands.h"

namespace {

struct FCommand {
  unsigned char Letter;  // upper case
  CommandHandler Handler;
};

// The F commands.
constexpr FCommand FList[] = {
    {'\'', CmdFApostrophe}, {'<', CmdFLessThan}, {'>', CmdFGreaterThan}, {'|', CmdFVerticalBar},
    {'B', CmdFB},           {'C', CmdFC},        {'D', CmdFD},           {'K', CmdFK},
    {'N', CmdFN},           {'R', CmdFR},        {'S', CmdFS},           {'_', CmdFUnderscore},
};

}  // namespace

Result CmdE() {
  if (Result r = NextCommandChar(); !r.Done()) return r;
  const unsigned char folded = FoldUpper(*Command.CommandCursor);
  if (folded == '%') return CmdEPercent();
  if (folded == '_') return CmdEUnderscore();
  if (!IsUpper(folded) || folded == 'E') return FailWithChar(IEC, folded);
  return ETable[folded - 'A']();
}

Result CmdF() {
  if (Result r = NextCommandChar(); !r.Done()) return r;
  const unsigned char typed = *Command.CommandCursor;
  const unsigned char folded = FoldUpper(typed);
  for (const FCommand& f : FList) {
    if (f.Letter == folded) return f.Handler();
  }
  return FailWithChar(IFC, typed);
}
