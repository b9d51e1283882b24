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
int InsertCode() {
  if (PopNumber()) return -1;
  const auto code = static_cast<unsigned char>(Core.NumArg & 0xFF);
  if (Core.ModifierFlags & AtSignFlag) {
    if (SkipEmptyDelimitedText()) return -1;
  } else if (Command.CommandCursor == Command.CommandEnd) {
    return Macros.MacroDepth < 0 ? Fail(UTC) : 0;
  } else if (Command.CommandCursor[1] != Escape) {
    return Fail(IIA);
  }
  return InsertText(&code, 1);
}

int InsertTextArgument() {
  if (FindTextArgument(Escape)) return -1;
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
  if (LevelIsEmpty() ? InsertTextArgument() : InsertCode()) return -1;
  ClearArguments();
  return 0;
}

Result CmdCtrlI() {
  if (FindTextArgument(Escape)) return -1;
  const auto length = static_cast<std::size_t>(Command.CommandCursor - Core.TextArgStart);
  if (InsertTextAfterChar(Tab, Core.TextArgStart, length)) return -1;
  ClearArguments();
  return 0;
}

Result CmdBackslash() {
  if (!HasArgument()) {
    const int32_t value = ReadNumberAfterPointer();
    Core.ModifierFlags = 0;
    return PushNumber(value);
  }
  if (PopNumber()) return -1;
  FormatNumber(Core.NumArg, Core.Radix);
  if (InsertText(TerminalOut.NumberBuffer, TerminalOut.NumberLength)) return -1;
  ClearArguments();
  return 0;
}
