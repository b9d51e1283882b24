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
  // With the at sign the first character after the command is the delimiter, so in @S/abc/ the
  // text starts at a. Otherwise the caller's delimiter holds and the text starts at once.
  if (Core.ModifierFlags & AtSignFlag) {
    delimiter = *Command.CommandCursor;
    if (Result r = NextCommandChar(); !r.Done()) return r;
  }
  // An empty argument leaves TextArgStart equal to CommandCursor, because the loop then stops on
  // its first test.
  Core.TextArgStart = Command.CommandCursor;
  while (*Command.CommandCursor != delimiter) {
    if (Result r = NextCommandChar(); !r.Done()) return r;
  }
  return Success();
}

Result SkipEmptyDelimitedText() {
  if (Result r = NextCommandChar(); !r.Done()) return r;
  const unsigned char delimiter = *Command.CommandCursor;
  if (Result r = NextCommandChar(); !r.Done()) return r;
  return *Command.CommandCursor == delimiter ? Success() : Fail(IIA);
}

Result CmdAtSign() {
  Core.ModifierFlags |= AtSignFlag;
  return Success();
}

Result CmdColon() {
  if (Core.ModifierFlags & ColonFlag) {
    // The second colon replaces ColonFlag with DoubleColonFlag, so handlers can tell :: from a
    // single colon by either bit.
    Core.ModifierFlags = static_cast<unsigned char>((Core.ModifierFlags & ~ColonFlag) | DoubleColonFlag);
  } else {
    Core.ModifierFlags |= ColonFlag;
  }
  return Success();
}

Result CmdQuestionMark() {
  Command.TraceMode = !Command.TraceMode;
  ClearArguments();
  return Success();
}

Result CmdEscape() {
  // CommandEnd is the last character of the text, so the bound is tested before the one after the
  // cursor is read. Two escapes in a row end the text by moving the cursor to its end.
  if (Command.CommandCursor < Command.CommandEnd && Command.CommandCursor[1] == 27) {
    if (Command.TraceMode) ZOutByte('$');
    Command.CommandCursor = Command.CommandEnd;
    return Success();
  }
  ClearArguments();
  return Success();
}

Result CmdNoOp() { return Success(); }

Result CmdIllegal() { return FailWithChar(ILL, *Command.CommandCursor); }

Result CmdNotImplemented() { return Fail(NYI); }

Result CmdCaret() {
  if (Result r = NextCommandChar(); !r.Done()) return r;
  const unsigned char typed = *Command.CommandCursor;
  const unsigned char folded = FoldUpper(typed);
  // The accepted codes 65 to 95 become indexes 1 to 31. The message shows the character as typed,
  // before folding.
  if (folded < 'A' || folded > '_') return FailWithChar(IUC, typed);
  return CaretTable[folded - 64]();
}
