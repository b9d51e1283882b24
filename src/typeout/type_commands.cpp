// The commands that type text and numbers (T, V, =, ^A, ^T, ^L) and the
// ones that yield the date, the time and the operating-system code (^B, ^H, EJ).
// What the type-out commands type is the script's own output, which stays on
// standard output when that carries an output file.

#include <cstring>

#include "base/command_text.h"
#include "base/mode_flags.h"
#include "buffer/edit_buffer.h"
#include "buffer/show.h"
#include "core/buffer_arguments.h"
#include "core/dispatch.h"
#include "core/expression.h"
#include "errors/errors.h"
#include "files/command_files.h"
#include "host/host.h"
#include "input/input.h"
#include "terminal/terminal.h"
#include "typeout/typeout.h"

namespace {

// The start-up macro types its messages with the type-out commands; the
// command file of MUNG that it runs is the user's.
bool UserAsks() { return !TerminalOut.StartUpMacroRuns || CommandFiles.CommandFileDepth != NoCommandFile; }

// m,nT with m different from n: the range, in one or two pieces around the gap.
Result TypeRange(int32_t n) {
  Core.NumArg = n;
  std::memcpy(EditBuffer.RangeCommandName, "m,nT", sizeof "m,nT");
  if (Result r = ComputeRange(); !r.Done()) return r;
  const ScriptTypeout typeout(UserAsks());
  TypePieces(RangePieces());
  return Success();
}

bool NextCharIs(unsigned char c) { return Command.CommandCursor < Command.CommandEnd && Command.CommandCursor[1] == c; }

Result ReadOneKey() {
  const int key = ReadKey(EtBit(EtNoWaitCtrlT));
  if (Command.AbortFlag) return Failure();
  if (key != -1 && !EtBit(EtNoEchoCtrlT)) EchoChar(static_cast<unsigned char>(key));
  return PushNumber(key);
}

}  // namespace

Result CmdT() {
  int32_t n = 0;
  if (Result r = PopCount(1, n); !r.Done()) return r;
  if (!(Core.ModifierFlags & CommaFlag)) {
    const ScriptTypeout typeout(UserAsks());
    TypeLines(n);
  } else if (Core.MArg != n) {
    if (Result r = TypeRange(n); !r.Done()) return r;
  }
  ClearArguments();
  return Success();
}

Result CmdV() {
  int32_t n = 0;
  if (Result r = PopCount(1, n); !r.Done()) return r;
  const int32_t a = (Core.ModifierFlags & CommaFlag) ? Core.MArg : n;
  const ScriptTypeout typeout(UserAsks());
  TypeLines(static_cast<int32_t>(1u - static_cast<uint32_t>(a)));
  TypeLines(n);
  ClearArguments();
  return Success();
}

Result CmdEquals() {
  if (LevelIsEmpty()) return Fail(NAE);
  if (Result r = PopNumber(); !r.Done()) return r;
  int radix = 10;
  if (NextCharIs('=')) {
    StepOntoNextChar();
    radix = 8;
    if (NextCharIs('=')) {
      StepOntoNextChar();
      radix = 16;
    }
  }
  FormatNumber(Core.NumArg, radix);
  const ScriptTypeout typeout(UserAsks());
  ZDspBf(TerminalOut.NumberBuffer, TerminalOut.NumberLength);
  if (Core.ModifierFlags & ColonFlag) {
    Core.ModifierFlags = static_cast<unsigned char>(Core.ModifierFlags & ~ColonFlag);
  } else {
    TypeLineEnd();
  }
  return Success();
}

Result CmdCtrlA() {
  if (Result r = FindTextArgument(1); !r.Done()) return r;
  const ScriptTypeout typeout(UserAsks());
  TypeText(Core.TextArgStart, Command.CommandCursor);
  ClearArguments();
  return Success();
}

Result CmdCtrlT() {
  if (!HasArgument()) return ReadOneKey();
  if (Result r = PopNumber(); !r.Done()) return r;
  const auto byte = static_cast<unsigned char>(Core.NumArg);
  const ScriptTypeout typeout(UserAsks());
  if ((Core.ModifierFlags & ColonFlag) || EtBit(EtImageOutput)) {
    ZOutByte(byte);
  } else {
    EchoChar(byte);
  }
  ClearArguments();
  return Success();
}

Result CmdCtrlL() {
  const ScriptTypeout typeout(UserAsks());
  ZOutByte(12);
  return Success();
}

// Month and day fit in 4 and 5 bits, so the fields stay separable: 15 March 2024 gives (124 * 16 +
// 3) * 32 + 15 = 63599.
int32_t DateCode(const HostDateTime& now) { return ((now.year - 1900) * 16 + now.month) * 32 + now.day; }

// A minute has 30 units and an odd second is dropped, so 23:59:59 gives 43199.
int32_t TimeCode(const HostDateTime& now) { return (now.hour * 60 + now.minute) * 30 + now.second / 2; }

Result CmdCtrlB() { return PushNumber(DateCode(HostNow())); }

Result CmdCtrlH() { return PushNumber(TimeCode(HostNow())); }

Result CmdEJ() {
  int32_t n = 0;
  if (Result r = PopCount(0, n); !r.Done()) return r;
  if (n == -1) return PushNumber(25857);
  if (n == 0) return PushNumber(0);
  return Fail(NYI);
}
