// Iterations and conditionals. Control flow is done by moving CommandCursor:
// forward with the skip loops, backward to the < that opened the iteration.
#include "core/flow.h"

#include "base/char_class.h"
#include "base/command_text.h"
#include "core/dispatch.h"
#include "core/expression.h"
#include "core/loops.h"
#include "core/skip.h"
#include "errors/errors.h"

Result CmdLessThan() {
  if (Core.LoopTop >= LoopStackSize - 1) return Fail(PDO);
  ++Core.LoopTop;
  int32_t count = -1;
  if (!LevelIsEmpty()) {
    if (Result r = PopNumber(); !r.Done()) {
      --Core.LoopTop;
      return r;
    }
    count = Core.NumArg;
    if (count <= 0) {
      if (Result r = SkipToEndOfLoop(); !r.Done()) return r;
      Core.ModifierFlags = 0;
      return Success();
    }
  }
  Core.LoopStack[Core.LoopTop] = LoopEntry{count, Command.CommandCursor};
  Core.ModifierFlags = 0;
  return Success();
}

Result CmdGreaterThan() {
  if (!IterationOpen()) return Fail(BNI);
  LoopEntry& loop = Core.LoopStack[Core.LoopTop];
  if (loop.Count != -1) --loop.Count;
  if (loop.Count == -1 || loop.Count > 0) {
    Command.CommandCursor = loop.Start;
  } else {
    --Core.LoopTop;
  }
  ClearArguments();
  return Success();
}

Result CmdSemicolon() {
  if (!IterationOpen()) return Fail(SNI);
  if (LevelIsEmpty()) return Fail(NAS);
  if (Result r = PopNumber(); !r.Done()) return r;
  const bool leave = (Core.ModifierFlags & ColonFlag) ? Core.NumArg < 0 : Core.NumArg >= 0;
  if (leave) {
    if (Result r = SkipToEndOfLoop(); !r.Done()) return r;
  }
  ClearArguments();
  return Success();
}

namespace {

// Whether condition letter (folded) holds for n; -1 for a letter that is no condition.
int ConditionHolds(unsigned char letter, int32_t n) {
  // Character conditions look at the low byte only, so 321 is tested as 65, 'A', while the numeric
  // ones use all of n.
  const auto c = static_cast<unsigned char>(n & 0xFF);
  // clang-format off
  switch (letter) {
    case 'A': return IsLetter(c);
    case 'C': return IsAlphanumeric(c) || c == '.' || c == '_' || c == '$';
    case 'D': return IsDigit(c);
    case 'E': case 'F': case 'U': case '=': return n == 0;
    case 'G': case '>': return n > 0;
    case 'L': case 'S': case 'T': case '<': return n < 0;
    case 'N': return n != 0;
    case 'R': return IsAlphanumeric(c);
    case 'V': return IsLower(c);
    case 'W': return IsUpper(c);
    default: return -1;
  }
  // clang-format on
}

}  // namespace

Result CmdDoubleQuote() {
  if (LevelIsEmpty()) return Fail(NAQ);
  if (Result r = PopNumber(); !r.Done()) return r;
  if (Result r = NextCommandChar(); !r.Done()) return r;
  Core.ModifierFlags = 0;
  const int holds = ConditionHolds(FoldUpper(*Command.CommandCursor), Core.NumArg);
  if (holds < 0) return Fail(IQC);
  if (holds == 1) return Success();
  if (Result r = SkipToElseOrEnd(); !r.Done()) return r;
  Core.ModifierFlags = 0;
  return Success();
}

Result CmdVerticalBar() {
  if (Result r = SkipToEndOfConditional(); !r.Done()) return r;
  ClearArguments();
  return Success();
}

Result CmdExclamation() {
  if (Result r = FindTextArgument('!'); !r.Done()) return r;
  ClearArguments();
  return Success();
}

Result CmdFApostrophe() {
  ClearArguments();
  return SkipToEndOfConditional();
}

Result CmdFVerticalBar() {
  ClearArguments();
  return SkipToElseOrEnd();
}

Result CmdFLessThan() {
  ClearArguments();
  Command.CommandCursor = IterationOpen() ? Core.LoopStack[Core.LoopTop].Start : Command.CommandStart - 1;
  return Success();
}

Result CmdFGreaterThan() {
  if (!IterationOpen()) return StopWithoutMessage();
  if (Result r = SkipToEndOfLoop(); !r.Done()) return r;
  --Command.CommandCursor;
  ++Core.LoopTop;
  ClearArguments();
  return Success();
}
