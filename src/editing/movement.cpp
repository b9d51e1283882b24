// The commands that move the pointer, C and R by characters, J to a position
// and L by lines, and ^Q, which gives the distance L would move.
#include <algorithm>
#include <cstdint>

#include "buffer/edit_buffer.h"
#include "core/buffer_arguments.h"
#include "core/dispatch.h"
#include "core/expression.h"
#include "editing/editing.h"

namespace {

int32_t Negated(int32_t n) { return static_cast<int32_t>(0u - static_cast<uint32_t>(n)); }

Result MoveByCharacters(bool backward) {
  int32_t n = 1;
  if (Result r = PopCount(1, n); !r.Done()) return r;
  return MovePointer(backward ? Negated(n) : n);
}

}  // namespace

Result CmdC() { return MoveByCharacters(false); }

Result CmdR() { return MoveByCharacters(true); }

Result CmdJ() {
  int32_t n = 0;
  if (!LevelIsEmpty()) {
    if (Result r = PopNumber(); !r.Done()) return r;
    n = Core.NumArg;
  }
  // n - dot is below the 32-bit range only for a negative n, which must fail.
  const int64_t distance = std::max<int64_t>(int64_t{n} - Dot(), INT32_MIN);
  return MovePointer(static_cast<int32_t>(distance));
}

Result CmdL() {
  int32_t n = 1;
  if (Result r = PopCount(1, n); !r.Done()) return r;
  MoveGap(LineOffset(n));
  ClearArguments();
  return Success();
}

Result CmdCtrlQ() {
  Core.ModifierFlags = 0;
  if (LevelIsEmpty()) return PushNumber(0);
  if (Result r = PopNumber(); !r.Done()) return r;
  return PushNumber(static_cast<int32_t>(LineOffset(Core.NumArg)));
}
