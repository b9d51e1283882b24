// The commands that delete: D by characters, K by lines, and both over an
// m,n range, which is removed by moving the gap over it.
#include <cstdint>
#include <cstring>

#include "base/command_text.h"
#include "buffer/edit_buffer.h"
#include "core/buffer_arguments.h"
#include "core/dispatch.h"
#include "core/expression.h"
#include "editing/editing.h"
#include "errors/errors.h"

namespace {

// Removes positions m .. n-1 (m < n, both within 0..Z); the pointer ends at m.
// Only the characters between the range and the pointer are moved.
void DeletePositions(int32_t m, int32_t n) {
  const int32_t dot = Dot();
  if (n <= dot) {
    MoveGap(n - dot);
    DeleteBeforePointer(n - m);
  } else if (m >= dot) {
    MoveGap(m - dot);
    DeleteAfterPointer(n - m);
  } else {
    DeleteBeforePointer(dot - m);
    DeleteAfterPointer(n - dot);
  }
}

// An empty range deletes nothing and is not checked.
Result KillRange(int32_t n) {
  if (Core.MArg != n) {
    const bool isD = *Command.CommandCursor == 'D' || *Command.CommandCursor == 'd';
    std::strcpy(EditBuffer.RangeCommandName, isD ? "m,nD" : "m,nK");
    Core.NumArg = n;
    if (Result r = ComputeRange(); !r.Done()) return r;
    DeletePositions(Core.MArg, Core.NumArg);
  }
  ClearArguments();
  return Success();
}

void KillLines(int32_t n) {
  const ptrdiff_t a = LineOffset(n);
  if (a > 0) {
    DeleteAfterPointer(a);
  } else {
    DeleteBeforePointer(-a);
  }
}

}  // namespace

Result CmdK() {
  int32_t n = 1;
  if (Result r = PopCount(1, n); !r.Done()) return r;
  if (Core.ModifierFlags & CommaFlag) return KillRange(n);
  KillLines(n);
  ClearArguments();
  return Success();
}

Result CmdD() {
  if (Core.ModifierFlags & CommaFlag) return CmdK();
  int32_t n = 1;
  if (Result r = PopCount(1, n); !r.Done()) return r;
  const int64_t reach = int64_t{Dot()} + n;
  const bool possible = reach >= 0 && reach <= TextSize();
  if (possible && n > 0) DeleteAfterPointer(n);
  if (possible && n < 0) DeleteBeforePointer(-int64_t{n});
  if (Core.ModifierFlags & ColonFlag) {
    ClearArguments();
    return PushNumber(possible ? -1 : 0);
  }
  if (!possible) return Fail(DTB);
  ClearArguments();
  return Success();
}
