// W: at a scope it reads and sets the window's parameters and brings the
// window up to date; elsewhere it does nothing and leaves its arguments. The
// value it leaves is marked as W's, so that start-up never takes it for
// option flags.
#include "screen/window_command.h"

#include "base/mode_flags.h"
#include "core/buffer_arguments.h"
#include "core/expression.h"
#include "screen/screen.h"

namespace {

constexpr int32_t RedrawEverything = -1;

Result PushWindowValue(int32_t value) { return PushNumber(value, WindowValueKind); }

// m:W gives parameter m; n,m:W sets it to n and gives the value in force.
Result ReadOrSetParameter() {
  const bool setting = (Core.ModifierFlags & CommaFlag) != 0;
  const int32_t n = Core.MArg;
  int32_t m = 0;
  if (Result r = PopCount(0, m); !r.Done()) return r;
  ClearArguments();
  return PushWindowValue(setting ? SetScreenParameter(m, n) : ScreenParameter(m));
}

// W and 0W update the window, -1W redraws every row; other values act as 0W.
Result Update() {
  int32_t n = 0;
  if (Result r = PopCount(0, n); !r.Done()) return r;
  ClearArguments();
  if (n == RedrawEverything) ForgetScreen();
  UpdateScreen();
  return Success();
}

// What W does where the terminal is no scope: nothing, its arguments left
// where they are, the top one marked.
Result LeaveArguments() {
  Core.ModifierFlags = 0;
  if (HasArgument()) Core.ExprStack[Core.ExprTop].Kind = WindowValueKind;
  return Success();
}

}  // namespace

Result CmdW() {
  if (!EtBit(EtReadOnly512)) return LeaveArguments();
  if (Core.ModifierFlags & ColonFlag) return ReadOrSetParameter();
  return Update();
}
