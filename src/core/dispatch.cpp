// The dispatcher's own commands and the two primitives through which every
// handler reads the characters that follow its command character.
#include "core/dispatch.h"

#include "base/char_class.h"
#include "base/command_text.h"
#include "core/expression.h"
#include "errors/errors.h"
#include "terminal/terminal.h"

void TraceCommandChar() { EchoChar(*Command.CommandCursor); }

Result FindTextArgument(unsigned char delimiter) {
  if (Result r = NextCommandChar(); !r.Done()) return r;
  if (Core.ModifierFlags & AtSignFlag) {
    delimiter = *Command.CommandCursor;
    if (Result r = NextCommandChar(); !r.Done()) return r;
  }
  Core.TextArgStart = Command.CommandCursor;
  while (*Command.CommandCursor != delimiter) {
    if (Result r = NextCommandChar(); !r.Done()) return r;
  }
  return 0;
}

Result SkipEmptyDelimitedText() {
  if (Result r = NextCommandChar(); !r.Done()) return r;
  const unsigned char delimiter = *Command.CommandCursor;
  if (Result r = NextCommandChar(); !r.Done()) return r;
  return *Command.CommandCursor == delimiter ? 0 : Fail(IIA);
}

Result CmdAtSign() {
  Core.ModifierFlags |= AtSignFlag;
  return 0;
}

Result CmdColon() {
  if (Core.ModifierFlags & ColonFlag) {
    Core.ModifierFlags = static_cast<unsigned char>((Core.ModifierFlags & ~ColonFlag) | DoubleColonFlag);
  } else {
    Core.ModifierFlags |= ColonFlag;
  }
  return 0;
}

Result CmdQuestionMark() {
  Command.TraceMode = !Command.TraceMode;
  ClearArguments();
  return 0;
}

Result CmdEscape() {
  if (Command.CommandCursor < Command.CommandEnd && Command.CommandCursor[1] == 27) {
    if (Command.TraceMode) ZOutByte('$');
    Command.CommandCursor = Command.CommandEnd;
    return 0;
  }
  ClearArguments();
  return 0;
}

Result CmdNoOp() { return 0; }

Result CmdIllegal() { return FailWithChar(ILL, *Command.CommandCursor); }

Result CmdNotImplemented() { return Fail(NYI); }

Result CmdCaret() {
  if (Result r = NextCommandChar(); !r.Done()) return r;
  const unsigned char typed = *Command.CommandCursor;
  const unsigned char folded = FoldUpper(typed);
  if (folded < 'A' || folded > '_') return FailWithChar(IUC, typed);
  return CaretTable[folded - 64]();
}
