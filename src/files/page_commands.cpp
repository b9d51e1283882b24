// The page commands: Y and EY read the next page into an emptied buffer, A
// appends a page or lines, P and PW write pages and ranges, ^E and ^N give
// the page and end flags.
#include <cstdint>
#include <cstring>

#include "base/command_text.h"
#include "base/mode_flags.h"
#include "buffer/edit_buffer.h"
#include "core/buffer_arguments.h"
#include "core/dispatch.h"
#include "core/expression.h"
#include "files/file_commands.h"
#include "files/streams.h"

namespace {

// Set when a read finds no byte at all, not when the last byte is taken, so it can be false with
// nothing left.
bool InputAtEnd() { return Streams.InputSlots[Streams.CurrentInput].EndOfFile; }

// n:A: up to n lines; -1 after n lines or when memory is full, 0 at the end.
Result AppendLines(int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    bool memoryFull = false;
    if (Result r = ReadLine(memoryFull); !r.Done()) return r;
    if (memoryFull) break;
    if (InputAtEnd()) return PushNumber(0);
  }
  return PushNumber(-1);
}

// nA: the code of the character n places after the pointer, -1 off the buffer.
Result CharacterCode(int32_t n) {
  // Widened first, so a large n cannot overflow the sum; with the pointer at 5, -6A gives position
  // -1 and the answer -1.
  const int64_t position = int64_t{Dot()} + n;
  return PushNumber(position >= 0 && position < TextSize() ? CharAt(static_cast<ptrdiff_t>(position)) : -1);
}

bool TakeW() {
  if (Command.CommandCursor >= Command.CommandEnd ||
      (Command.CommandCursor[1] != 'W' && Command.CommandCursor[1] != 'w'))
    return false;
  StepOntoNextChar();
  return true;
}

Result WriteRange(int32_t n, bool w) {
  // Equal bounds succeed even with no output open, since WritePage, which refuses a closed one, is
  // not reached.
  if (Core.MArg == n) return Success();
  static_assert(sizeof EditBuffer.RangeCommandName >= sizeof "m,nPW");
  std::strcpy(EditBuffer.RangeCommandName, w ? "m,nPW" : "m,nP");
  Core.NumArg = n;
  if (Result r = ComputeRange(); !r.Done()) return r;
  return WritePage(Streams.CurrentOutput, RangePieces(), false);
}

// Each copy ends with a form feed whatever the page flag says, and the buffer is neither emptied
// nor refilled.
Result WriteCopies(int32_t n) { return WritePageCopies(Streams.CurrentOutput, TextPieces(0, TextSize()), true, n); }

Result AdvancePages(int32_t n) {
  // The body runs before the end test, so P at the end still writes the buffer; when a count runs
  // past the last page, that page stays in the buffer unwritten.
  do {
    if (Result r = AdvancePage(); !r.Done()) return r;
  } while (--n > 0 && !InputAtEnd());
  return Success();
}

}  // namespace

Result CmdY() {
  if (HasArgument()) return Fail(NYA);
  if (!EdBit(EdYankDespiteOutput) && Streams.OutputSlots[Streams.CurrentOutput].Open && TextSize() > 0)
    return Fail(YCA);
  return CmdEY();
}

Result CmdEY() {
  const bool colon = (Core.ModifierFlags & ColonFlag) != 0;
  ClearArguments();
  EmptyText();
  if (InputAtEnd()) return colon ? PushNumber(0) : Success();
  if (Result r = ReadPage(); !r.Done()) return r;
  // The answer is -1 even if this read found no text; the next :EY then gives 0.
  return colon ? PushNumber(-1) : Success();
}

Result CmdA() {
  const bool colon = (Core.ModifierFlags & ColonFlag) != 0;
  Core.ModifierFlags = static_cast<unsigned char>(Core.ModifierFlags & ~ColonFlag);
  if (LevelIsEmpty()) {
    ClearArguments();
    if (InputAtEnd()) return colon ? PushNumber(0) : Success();
    if (Result r = ReadPage(); !r.Done()) return r;
    return colon ? PushNumber(-1) : Success();
  }
  int32_t n = 0;
  if (Result r = PopCount(1, n); !r.Done()) return r;
  ClearArguments();
  if (!colon) return CharacterCode(n);
  if (n < 1) return Fail(IPA);
  return AppendLines(n);
}

Result CmdP() {
  // Taken before pages move: the :P that reads the last page gives -1, and the next, which writes
  // it, gives 0.
  const bool atEnd = InputAtEnd();
  const bool colon = (Core.ModifierFlags & ColonFlag) != 0;
  const bool range = (Core.ModifierFlags & CommaFlag) != 0;
  int32_t n = 1;
  if (!LevelIsEmpty()) {
    if (Result r = PopNumber(); !r.Done()) return r;
    n = Core.NumArg;
  }
  if (!range && n <= 0) return Fail(IPA);
  const bool w = TakeW();
  // The comma outranks the W: m,nPW writes the range once, with no form feed.
  const Result result = range ? WriteRange(n, w) : w ? WriteCopies(n) : AdvancePages(n);
  if (!result.Done()) return result;
  ClearArguments();
  return colon ? PushNumber(atEnd ? 0 : -1) : Success();
}

Result CmdCtrlE() {
  if (HasArgument()) {
    if (Result r = PopNumber(); !r.Done()) return r;
    // Any value but -1, even 1, clears the flag, so a P right after it writes no form feed.
    Streams.FormFeedFlag = Core.NumArg == -1 ? -1 : 0;
    ClearArguments();
    return Success();
  }
  return PushNumber(Streams.FormFeedFlag);
}

Result CmdCtrlN() { return PushNumber(InputAtEnd() ? -1 : 0); }
