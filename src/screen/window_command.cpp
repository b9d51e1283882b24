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

int PushWindowValue(int32_t value) { return PushNumber(value, WindowValueKind); }

// m:W gives parameter m; n,m:W sets it to n and gives the value in force.
int ReadOrSetParameter() {
  const bool setting = (Core.ModifierFlags & CommaFlag) != 0;
  const int32_t n = Core.MArg;
  int32_t m = 0;
  if (PopCount(0, m) < 0) return -1;
  ClearArguments();
  return PushWindowValue(setting ? SetScreenParameter(m, n) : ScreenParameter(m));
}

// W and 0W update the window, -1W redraws every row; other values act as 0W.
int Update() {
  int32_t n = 0;
  if (PopCount(0, n) < 0) return -1;
  ClearArguments();
  if (n == RedrawEverything) ForgetScreen();
  UpdateScreen();
  return 0;
}

// What W does where the terminal is no scope: nothing, its arguments left
// where they are, the top one marked.
int LeaveArguments() {
  Core.ModifierFlags = 0;
  if (HasArgument()) Core.ExprStack[Core.ExprTop].Kind = WindowValueKind;
  return 0;
}

}  // namespace

Result CmdW() {
  if (!EtBit(EtReadOnly512)) return LeaveArguments();
  if (Core.ModifierFlags & ColonFlag) return ReadOrSetParameter();
  return Update();
}
