// The commands that insert at the pointer: I with a text or a character code,
// TAB with a text, and backslash, which inserts a number or reads one.
#include <cstdint>

#include "base/char_class.h"
#include "base/command_text.h"
#include "base/macro_stack.h"
#include "buffer/edit_buffer.h"
#include "core/dispatch.h"
#include "core/expression.h"
#include "editing/editing.h"
#include "errors/errors.h"
#include "terminal/terminal.h"

namespace {

constexpr unsigned char Escape = 27;
constexpr unsigned char Tab = 9;

// nI inserts the character n modulo 256. Without @ it must be followed by the
// ESC, which is left to run as the next command; at the very end of a macro
// text there is nothing to insert.
Result InsertCode() {
  if (Result r = PopNumber(); !r.Done()) return r;
  const auto code = static_cast<unsigned char>(Core.NumArg & 0xFF);
  if (Core.ModifierFlags & AtSignFlag) {
    if (Result r = SkipEmptyDelimitedText(); !r.Done()) return r;
  } else if (Command.CommandCursor == Command.CommandEnd) {
    return Macros.MacroDepth < 0 ? Fail(UTC) : Success();
  } else if (Command.CommandCursor[1] != Escape) {
    return Fail(IIA);
  }
  return InsertText(&code, 1);
}

Result InsertTextArgument() {
  if (Result r = FindTextArgument(Escape); !r.Done()) return r;
  return InsertText(Core.TextArgStart, static_cast<std::size_t>(Command.CommandCursor - Core.TextArgStart));
}

// Reads an optional sign and the digits of the current radix after the
// pointer, moving over them; the value wraps like all arithmetic.
int32_t ReadNumberAfterPointer() {
  EditBuffer.LastStringLength = 0;
  uint32_t value = 0;
  bool negative = false;
  if (Dot() < TextSize() && (CharAt(Dot()) == '-' || CharAt(Dot()) == '+')) {
    negative = CharAt(Dot()) == '-';
    MoveGap(1);
    --EditBuffer.LastStringLength;
  }
  while (Dot() < TextSize() && IsRadixDigit(CharAt(Dot()))) {
    value = value * static_cast<uint32_t>(Core.Radix) + static_cast<uint32_t>(DigitValue(CharAt(Dot())));
    MoveGap(1);
    --EditBuffer.LastStringLength;
  }
  return static_cast<int32_t>(negative ? 0u - value : value);
}

}  // namespace

Result CmdI() {
  if (Result r = LevelIsEmpty() ? InsertTextArgument() : InsertCode(); !r.Done()) return r;
  ClearArguments();
  return Success();
}

Result CmdCtrlI() {
  if (Result r = FindTextArgument(Escape); !r.Done()) return r;
  const auto length = static_cast<std::size_t>(Command.CommandCursor - Core.TextArgStart);
  if (Result r = InsertTextAfterChar(Tab, Core.TextArgStart, length); !r.Done()) return r;
  ClearArguments();
  return Success();
}

Result CmdBackslash() {
  if (!HasArgument()) {
    const int32_t value = ReadNumberAfterPointer();
    Core.ModifierFlags = 0;
    return PushNumber(value);
  }
  if (Result r = PopNumber(); !r.Done()) return r;
  FormatNumber(Core.NumArg, Core.Radix);
  if (Result r = InsertText(TerminalOut.NumberBuffer, TerminalOut.NumberLength); !r.Done()) return r;
  ClearArguments();
  return Success();
}
