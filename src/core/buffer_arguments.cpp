// The arguments that name places in the buffer, taken from the expression
// stack: moving the pointer for C, R and J, checking an m,n range, the lone minus.
#include "core/buffer_arguments.h"

#include "base/command_text.h"
#include "buffer/edit_buffer.h"
#include "core/dispatch.h"
#include "core/expression.h"
#include "errors/errors.h"

Result MovePointer(int32_t n) {
  const bool colon = Core.ModifierFlags & ColonFlag;
  Core.ModifierFlags &= static_cast<unsigned char>(~ColonFlag);
  // Added in 64 bits, so a large n cannot overflow before the bounds are tested. With 5 characters
  // and Dot at 3, n = 2 reaches 5, the end of the text, and is allowed; n = 3 is not.
  const int64_t target = int64_t{Dot()} + n;
  const bool possible = target >= 0 && target <= TextSize();
  if (possible) MoveGap(n);
  // With a colon an impossible move is no error: the result is 0 and the pointer stays.
  if (colon) return PushNumber(possible ? -1 : 0);
  if (!possible) return FailWithChar(POP, *Command.CommandCursor);
  ClearArguments();
  return Success();
}

Result ComputeRange() {
  if (Core.MArg < 0) return Fail(NCA);
  if (Core.NumArg < 0) return FailWithString(POP, EditBuffer.RangeCommandName);
  if (Core.MArg > Core.NumArg) {
    const int32_t m = Core.MArg;
    Core.MArg = Core.NumArg;
    Core.NumArg = m;
  }
  EditBuffer.RangeStart = PositionOffset(Core.MArg);
  // RangeEnd is the last character inside the range, so 2,5 covers positions 2 to 4.
  EditBuffer.RangeEnd = PositionOffset(ptrdiff_t{Core.NumArg} - 1);
  if (EditBuffer.RangeStart > EditBuffer.TextEnd || EditBuffer.RangeEnd > EditBuffer.TextEnd) {
    return FailWithString(POP, EditBuffer.RangeCommandName);
  }
  return Success();
}

void ResolveLoneMinus() {
  if (Core.ExprTop != Core.ExprBase + 1) return;
  ExprEntry& entry = Core.ExprStack[Core.ExprTop];
  // The kind is tested too, since the number 45 has the same value as '-'.
  if (entry.Kind == OperatorKind && entry.Value == '-') entry = {-1, OperandKind};
}

Result PopCount(int32_t absent, int32_t& n) {
  n = absent;
  // PopNumber does not look at ExprBase, so an empty level must be caught here.
  if (LevelIsEmpty()) return Success();
  ResolveLoneMinus();
  if (Result r = PopNumber(); !r.Done()) return r;
  n = Core.NumArg;
  return Success();
}
