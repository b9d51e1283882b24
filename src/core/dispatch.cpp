// The dispatcher's own commands and the two primitives through which every
// handler reads the characters that follow its command character.
#include "core/dispatch.h"

#include "base/char_class.h"
#include "base/command_text.h"
#include "core/expression.h"
#include "errors/errors.h"
#include "terminal/terminal.h"

unsigned char ModifierFlags = 0;
const unsigned char* TextArgStart = nullptr;

void TraceCommandChar() { EchoChar(*CommandCursor); }

int FindTextArgument(unsigned char delimiter) {
  if (NextCommandChar() < 0) return -1;
  if (ModifierFlags & AtSignFlag) {
    delimiter = *CommandCursor;
    if (NextCommandChar() < 0) return -1;
  }
  TextArgStart = CommandCursor;
  while (*CommandCursor != delimiter) {
    if (NextCommandChar() < 0) return -1;
  }
  return 0;
}

int SkipEmptyDelimitedText() {
  if (NextCommandChar() < 0) return -1;
  const unsigned char delimiter = *CommandCursor;
  if (NextCommandChar() < 0) return -1;
  return *CommandCursor == delimiter ? 0 : Fail(IIA);
}

int CmdAtSign() {
  ModifierFlags |= AtSignFlag;
  return 0;
}

int CmdColon() {
  if (ModifierFlags & ColonFlag) {
    ModifierFlags = static_cast<unsigned char>((ModifierFlags & ~ColonFlag) | DoubleColonFlag);
  } else {
    ModifierFlags |= ColonFlag;
  }
  return 0;
}

int CmdQuestionMark() {
  TraceMode = TraceMode == 0 ? 1 : 0;
  ClearArguments();
  return 0;
}

int CmdEscape() {
  if (CommandCursor < CommandEnd && CommandCursor[1] == 27) {
    if (TraceMode == 1) ZOutByte('$');
    CommandCursor = CommandEnd;
    return 0;
  }
  ClearArguments();
  return 0;
}

int CmdNoOp() { return 0; }

int CmdIllegal() { return FailWithChar(ILL, *CommandCursor); }

int CmdNotImplemented() { return Fail(NYI); }

int CmdCaret() {
  if (NextCommandChar() < 0) return -1;
  const unsigned char typed = *CommandCursor;
  const unsigned char folded = FoldUpper(typed);
  if (folded < 'A' || folded > '_') return FailWithChar(IUC, typed);
  return CaretTable[folded - 64]();
}
