// The skip routines and tables. Each routine starts on a command byte and
// leaves the cursor on the last character of that command, so that a ', |,
// < or > inside a text argument, a tag, after ^^ or as a register name never
// counts as structure.
#include "core/skip.h"

#include "base/char_class.h"
#include "base/command_text.h"
#include "core/decoded_text.h"
#include "core/dispatch.h"
#include "core/loops.h"
#include "errors/errors.h"
#include "terminal/terminal.h"

namespace {

// Steps over one character without typing it, even in trace mode.
Result Advance() {
  if (Command.CommandCursor >= Command.CommandEnd) return FailUnterminated();
  ++Command.CommandCursor;
  return Success();
}

Result SkipPlain() {
  Core.ModifierFlags = 0;
  return Success();
}

Result FindQuietly(unsigned char delimiter) {
  const bool savedTrace = Command.TraceMode;
  Command.TraceMode = false;
  const Result result = FindTextArgument(delimiter);
  Command.TraceMode = savedTrace;
  return result;
}

Result SkipDelimited(unsigned char delimiter) {
  if (Result r = FindQuietly(delimiter); !r.Done()) return r;
  Core.ModifierFlags = 0;
  return Success();
}

Result SkipTextArgument() { return SkipDelimited(27); }
Result SkipCtrlAText() { return SkipDelimited(1); }
Result SkipTagText() { return SkipDelimited('!'); }
Result SkipOneChar() { return Advance(); }

Result SkipQName() {
  if (Result r = Advance(); !r.Done()) return r;
  if (*Command.CommandCursor == '.') return Advance();
  return Success();
}

Result SkipQNameAndText() {
  if (Result r = SkipQName(); !r.Done()) return r;
  return SkipTextArgument();
}

// The closing delimiter of the first text also opens the second under @.
// The modifiers are cleared afterwards, as executing the command would, so
// that an @ does not carry over to the next skipped command.
Result SkipTwoTextArguments() {
  if (Result r = FindQuietly(27); !r.Done()) return r;
  if (Core.ModifierFlags & AtSignFlag) --Command.CommandCursor;
  if (Result r = FindQuietly(27); !r.Done()) return r;
  Core.ModifierFlags = 0;
  return Success();
}

Result SkipConditionLetter() {
  if (Result r = Advance(); !r.Done()) return r;
  // clang-format off
  switch (FoldUpper(*Command.CommandCursor)) {
    case '<': case '=': case '>': case 'A': case 'C': case 'D': case 'E': case 'F': case 'G':
    case 'L': case 'N': case 'R': case 'S': case 'T': case 'U': case 'V': case 'W':
      Core.ModifierFlags = 0;
      return Success();
    default:
      return Fail(IQC);
  }
  // clang-format on
}

constexpr std::array<CommandHandler, 32> BuildCaretSkipTable() {
  std::array<CommandHandler, 32> table{};
  for (CommandHandler& handler : table) handler = SkipPlain;
  table['A' - 64] = SkipCtrlAText;
  table['I' - 64] = SkipTextArgument;
  table['J' - 64] = CmdNoOp;
  table['M' - 64] = CmdNoOp;
  table['U' - 64] = SkipQNameAndText;
  table['^' - 64] = SkipOneChar;
  return table;
}

constexpr std::array<CommandHandler, 32> CaretSkipTable = BuildCaretSkipTable();

Result SkipCaretCommand() {
  if (Result r = Advance(); !r.Done()) return r;
  const unsigned char folded = FoldUpper(*Command.CommandCursor);
  if (folded < 'A' || folded > '_') return FailWithChar(IUC, *Command.CommandCursor);
  return CaretSkipTable[folded - 64]();
}

Result SkipECommand() {
  if (Result r = Advance(); !r.Done()) return r;
  const unsigned char folded = FoldUpper(*Command.CommandCursor);
  // clang-format off
  switch (folded) {
    case '%': case 'Q': return SkipQNameAndText();
    case '_': case 'B': case 'G': case 'I': case 'L': case 'N': case 'R': case 'W': return SkipTextArgument();
    default:
      if (!IsUpper(folded) || folded == 'E') return FailWithChar(IEC, folded);
      return SkipPlain();
  }
  // clang-format on
}

Result SkipFCommand() {
  if (Result r = Advance(); !r.Done()) return r;
  // clang-format off
  switch (FoldUpper(*Command.CommandCursor)) {
    case '\'': case '<': case '>': case '|': return SkipPlain();
    case 'B': case 'D': case 'K': case 'R': return SkipTextArgument();
    case 'C': case 'N': case 'S': case '_': return SkipTwoTextArguments();
    default: return FailWithChar(IFC, *Command.CommandCursor);
  }
  // clang-format on
}

// clang-format off
constexpr CommandEntry SkipList[] = {
    {0, CmdNoOp},            {10, CmdNoOp},           {13, CmdNoOp},          {' ', CmdNoOp},
    {1, SkipCtrlAText},      {9, SkipTextArgument},   {'I', SkipTextArgument}, {'N', SkipTextArgument},
    {'O', SkipTextArgument}, {'S', SkipTextArgument}, {'_', SkipTextArgument}, {21, SkipQNameAndText},
    {30, SkipOneChar},       {'%', SkipQName},        {'G', SkipQName},       {'M', SkipQName},
    {'Q', SkipQName},        {'U', SkipQName},        {'X', SkipQName},       {'[', SkipQName},
    {']', SkipQName},        {'!', SkipTagText},      {'"', SkipConditionLetter}, {'@', CmdAtSign},
    {'E', SkipECommand},     {'F', SkipFCommand},     {'^', SkipCaretCommand},
};
// clang-format on

void EchoWhereStopped() {
  if (Command.TraceMode) EchoChar(*Command.CommandCursor);
}

}  // namespace

constexpr std::array<CommandHandler, 256> SkipTable = BuildByteTable(SkipList, SkipPlain);

Result SkipCommand() { return SkipTable[*Command.CommandCursor](); }

namespace {

// Passes over the commands of a conditional up to its ' (depth counted by the
// " and ' passed), or up to a | of the conditional itself when asked to. The
// end of the text is MAP when only the ' can end the skip.
Result SkipConditional(bool stopAtElse) {
  int depth = 1;
  do {
    if (Command.CommandCursor >= Command.CommandEnd) return stopAtElse ? FailUnterminated() : Fail(MAP);
    ++Command.CommandCursor;
    if (stopAtElse && *Command.CommandCursor == '|' && depth == 1) break;
    if (*Command.CommandCursor == '"') ++depth;
    if (*Command.CommandCursor == '\'') --depth;
    if (Result r = SkipCommand(); !r.Done()) return r;
  } while (depth > 0);
  EchoWhereStopped();
  return Success();
}

Result SkipToLoopEnd() {
  int depth = 1;
  do {
    if (Command.CommandCursor >= Command.CommandEnd) return FailUnterminated();
    ++Command.CommandCursor;
    if (*Command.CommandCursor == '<') {
      ++depth;
    } else if (*Command.CommandCursor == '>') {
      --depth;
    } else if (Result r = SkipCommand(); !r.Done()) {
      return r;
    }
  } while (depth > 0);
  EchoWhereStopped();
  --Core.LoopTop;
  return Success();
}

Result SkipToConditionalEnd() { return SkipConditional(false); }
Result SkipToElse() { return SkipConditional(true); }

// Takes the end a skip of this kind reached before from the same place with
// the same modifiers: the cursor, the modifiers and the last text argument
// it left, and the iteration it closed.
void TakeKnownEnd(const DecodedText& text, const DecodedEntry& end) {
  Command.CommandCursor = text.PlaceOf(end.Value);
  if (end.Extra >= 0) Core.TextArgStart = text.PlaceOf(end.Extra);
  Core.ModifierFlags = end.FlagsAfter;
  if (end.Kind == DecodedKind::EndOfLoop) --Core.LoopTop;
}

// Runs a skip loop, or takes its end from the decoded form of the text when
// it has been reached from here before. A skip that fails is not kept, so
// that it fails again in the same way.
Result SkipWithKnownEnds(DecodedKind kind, Result (*skip)()) {
  DecodedText* const text = Core.Decoded;
  if (text == nullptr || !text->Decoded() || Command.TraceMode ||
      !text->Holds(Command.CommandStart, Command.CommandEnd))
    return skip();
  DecodedEntry& entry = text->At(Command.CommandCursor);
  const unsigned char flags = Core.ModifierFlags;
  if (entry.Kind == kind && entry.Key == flags) {
    TakeKnownEnd(*text, entry);
    return Success();
  }
  const unsigned char* const textArgument = Core.TextArgStart;
  Core.TextArgStart = nullptr;
  const Result result = skip();
  const unsigned char* const located = Core.TextArgStart;
  if (located == nullptr) Core.TextArgStart = textArgument;
  if (result.Done()) {
    entry = DecodedEntry{text->OffsetOf(Command.CommandCursor), located != nullptr ? text->OffsetOf(located) : -1, kind,
                         flags, Core.ModifierFlags};
  }
  return result;
}

}  // namespace

Result SkipToEndOfConditional() { return SkipWithKnownEnds(DecodedKind::EndOfConditional, SkipToConditionalEnd); }

Result SkipToElseOrEnd() { return SkipWithKnownEnds(DecodedKind::ElseOrEnd, SkipToElse); }

Result SkipToEndOfLoop() { return SkipWithKnownEnds(DecodedKind::EndOfLoop, SkipToLoopEnd); }
