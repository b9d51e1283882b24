// ExecuteSearch: the search string is built into a scratch area and copied
// into SearchString only when the whole argument built, so a failed build
// keeps the previous string. Then the replacement and the count are taken,
// the search of the kind runs, and the outcome is pushed, verified, or
// reported as SRH (leaving an open iteration).
#include <cstring>

#include "base/command_text.h"
#include "base/macro_stack.h"
#include "base/mode_flags.h"
#include "base/search_string.h"
#include "buffer/edit_buffer.h"
#include "buffer/show.h"
#include "core/buffer_arguments.h"
#include "core/dispatch.h"
#include "core/expression.h"
#include "core/loops.h"
#include "core/skip.h"
#include "errors/errors.h"
#include "interpreter/text_argument.h"
#include "search/matcher.h"
#include "search/search.h"

namespace {

constexpr unsigned char Escape = 27;

unsigned char ScratchString[SearchStringSize];

// An ESC right after the command's name: the previous search string is used.
bool EscapeFollows() { return Command.CommandCursor < Command.CommandEnd && Command.CommandCursor[1] == Escape; }

Result TakeSearchString() {
  if (EscapeFollows()) return NextCommandChar();
  std::size_t length = 0;
  if (Result r = BuildTextArgument(ScratchString, SearchStringCapacity, length); !r.Done()) return r;
  std::memcpy(SearchArea.SearchString, ScratchString, length);
  SearchArea.SearchStringLength = length;
  return Success();
}

// Under @ the delimiter that closed the search argument opens this one.
Result LocateReplacement(CommandText& replacement) {
  if (Core.ModifierFlags & AtSignFlag) --Command.CommandCursor;
  if (Result r = FindTextArgument(Escape); !r.Done()) return r;
  replacement = {Core.TextArgStart, static_cast<std::size_t>(Command.CommandCursor - Core.TextArgStart)};
  return Success();
}

// In the range form of a bounded search n is a position, where 0 is valid.
Result TakeCount(SearchKind kind, int32_t& n) {
  if (Result r = PopCount(1, n); !r.Done()) return r;
  const bool rangeForm = kind == SearchKind::Bounded && (Core.ModifierFlags & CommaFlag);
  return n == 0 && !rangeForm ? Fail(ISA) : Success();
}

// The cursor rests on the terminator of the command's last text argument.
bool ColonModified() {
  if (Core.ModifierFlags & ColonFlag) return true;
  return IterationOpen() && Command.CommandCursor < Command.CommandEnd && Command.CommandCursor[1] == ';';
}

void Verify() {
  if (ModeFlags.ES != 0 && !IterationOpen() && Macros.MacroDepth == -1) ShowAroundPointer(ModeFlags.ES);
}

Result ReportOutcome() {
  EmptyLevel();
  if (ColonModified()) {
    if (Searching.SearchFound) Verify();
    return PushNumber(Searching.SearchFound ? -1 : 0);
  }
  if (Searching.SearchFound) {
    Verify();
    return Success();
  }
  const Result failed =
      FailWithRange(SRH, SearchArea.SearchString, SearchArea.SearchString + SearchArea.SearchStringLength);
  return IterationOpen() ? SkipToEndOfLoop() : failed;
}

}  // namespace

Result ExecuteSearch(SearchKind kind, CommandText* replacement) {
  if (Result r = TakeSearchString(); !r.Done()) return r;
  if (replacement != nullptr) {
    if (Result r = LocateReplacement(*replacement); !r.Done()) return r;
  }
  int32_t n = 1;
  if (Result r = TakeCount(kind, n); !r.Done()) return r;
  const bool bounded = kind == SearchKind::Bounded;
  if (Result r = bounded ? RunBoundedSearch(n, replacement != nullptr) : RunSearch(kind, n); !r.Done()) return r;
  return ReportOutcome();
}

Result PassOverSearchArguments(bool replacing) {
  if (Result r = EscapeFollows() ? NextCommandChar() : FindTextArgument(Escape); !r.Done()) return r;
  CommandText replacement{nullptr, 0};
  return replacing ? LocateReplacement(replacement) : Success();
}

Result SearchAndReplace(SearchKind kind) {
  CommandText replacement{nullptr, 0};
  if (Result r = ExecuteSearch(kind, &replacement); !r.Done()) return r;
  if (!Searching.SearchFound) return Success();
  if (Result r = DeleteLastString(); !r.Done()) return r;
  return InsertText(replacement.Start, replacement.Length);
}
