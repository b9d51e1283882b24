// The expression stack and its fold. There is no parser: each number,
// operator and value command pushes one entry, and the current level folds
// after every push, strictly left to right with no precedence.
#include "core/expression.h"

#include <algorithm>

#include "base/char_class.h"
#include "base/command_text.h"
#include "buffer/edit_buffer.h"
#include "core/dispatch.h"
#include "errors/errors.h"
#include "terminal/terminal.h"

namespace {

// Anything but an operator counts, so a WindowValueKind entry takes part in arithmetic like a
// plain number.
bool IsOperand(int index) { return Core.ExprStack[index].Kind != OperatorKind; }
bool IsOperator(int index, int32_t op) {
  return Core.ExprStack[index].Kind == OperatorKind && Core.ExprStack[index].Value == op;
}

int32_t Wrap(uint32_t value) { return static_cast<int32_t>(value); }

}  // namespace

// Two's-complement arithmetic with wrap-around. Division truncates toward
// zero; a division by zero yields 0, and -2147483648 / -1 wraps to itself.
int32_t ApplyOperator(int32_t op, int32_t left, int32_t right) {
  // Unsigned arithmetic wraps modulo 2^32, where signed overflow would be undefined: 2147483647 +
  // 1 becomes -2147483648.
  const uint32_t l = static_cast<uint32_t>(left);
  const uint32_t r = static_cast<uint32_t>(right);
  switch (op) {
    case '+': return Wrap(l + r);
    case '-': return Wrap(l - r);
    case '*': return Wrap(l * r);
    case '&': return Wrap(l & r);
    case '#': return Wrap(l | r);
    case '/':
      if (right == 0) return 0;
      // Negated by hand because the built-in division of -2147483648 by -1 overflows.
      if (right == -1) return Wrap(0u - l);
      return left / right;
    default: return right;
  }
}

namespace {

// Applies one fold rule to the top of the current level; false when none applies.
bool FoldOnce(Result& failure) {
  // Only entries above ExprBase count, which keeps the rules from folding into the calling level.
  const int depth = Core.ExprTop - Core.ExprBase;
  const int top = Core.ExprTop;
  // Operand, operator, operand. In 2+3*4 the 2+3 folds to 5 as soon as 3 is pushed, and the result
  // is 20. Parentheses are excluded because they join no two values.
  if (depth >= 3 && IsOperand(top) && IsOperand(top - 2) && Core.ExprStack[top - 1].Kind == OperatorKind &&
      !IsOperator(top - 1, '(') && !IsOperator(top - 1, ')')) {
    Core.ExprStack[top - 2] = {
        ApplyOperator(Core.ExprStack[top - 1].Value, Core.ExprStack[top - 2].Value, Core.ExprStack[top].Value),
        OperandKind};
    Core.ExprTop -= 2;
    return true;
  }
  // In 2*(3+4) the inner sum is already 7 when the parenthesis closes. The 7 takes the place of
  // the opening one, and the next pass folds 2*7 to 14.
  if (depth >= 3 && IsOperator(top, ')') && IsOperand(top - 1) && IsOperator(top - 2, '(')) {
    Core.ExprStack[top - 2] = {Core.ExprStack[top - 1].Value, OperandKind};
    Core.ExprTop -= 2;
    return true;
  }
  // A sign before a number. It must come after the two-operand rule, or 5-3 would leave 5 and -3
  // instead of 2. In 2*-3 this rule makes -3 first, then the product gives -6.
  if (depth >= 2 && IsOperand(top) && (IsOperator(top - 1, '+') || IsOperator(top - 1, '-'))) {
    const int32_t value = Core.ExprStack[top].Value;
    Core.ExprStack[top - 1] = {IsOperator(top - 1, '-') ? Wrap(0u - static_cast<uint32_t>(value)) : value, OperandKind};
    Core.ExprTop -= 1;
    return true;
  }
  // The complement follows its operand, so 5 becomes -6. Without an operand on this level, NAB is
  // handed out through failure and the folding stops.
  if (depth >= 1 && IsOperator(top, ComplementOperator)) {
    if (depth == 1 || !IsOperand(top - 1)) {
      failure = Fail(NAB);
      return false;
    }
    Core.ExprStack[top - 1] = {~Core.ExprStack[top - 1].Value, OperandKind};
    Core.ExprTop -= 1;
    return true;
  }
  return false;
}

}  // namespace

Result FoldLevel() {
  Result failure = Success();
  // Each fold removes one or two entries, so the loop ends.
  while (FoldOnce(failure)) {
  }
  return failure;
}

Result PopNumber() {
  // The caller makes sure the level is not empty; this tests only the kind of the top entry. An
  // unfinished expression such as 3+ ends in an operator and gives IFE.
  if (Core.ExprStack[Core.ExprTop].Kind == OperatorKind) return Fail(IFE);
  Core.NumArg = Core.ExprStack[Core.ExprTop--].Value;
  return Success();
}

bool HasArgument() { return Core.ExprTop > Core.ExprBase && Core.ExprStack[Core.ExprTop].Kind != OperatorKind; }

bool IsRadixDigit(unsigned char c) { return IsAlphanumeric(c) && DigitValue(c) < Core.Radix; }

Result CmdDigit() {
  if (Core.Radix == 8 && (*Command.CommandCursor == '8' || *Command.CommandCursor == '9')) return Fail(ILN);
  uint32_t value = 0;
  const unsigned char* const last = ReadNumberLiteral(Command.CommandCursor, value);
  if (Command.TraceMode) {
    while (Command.CommandCursor < last) EchoChar(*++Command.CommandCursor);
  }
  // The cursor must rest on the last digit, as the dispatcher expects of a handler. When tracing,
  // the echo loop has already brought it there.
  Command.CommandCursor = last;
  return PushNumber(Wrap(value));
}

Result CmdOperator() { return PushNumber(*Command.CommandCursor, OperatorKind); }

Result CmdCtrlUnderscore() { return PushNumber(ComplementOperator, OperatorKind); }

Result CmdRightParen() {
  // An operand must be on top, so both () and (3+) fail with NAP.
  if (!HasArgument()) return Fail(NAP);
  return PushNumber(')', OperatorKind);
}

Result CmdComma() {
  if (LevelIsEmpty()) return Fail(NAC);
  if (Result r = PopNumber(); !r.Done()) return r;
  // Taking m off the stack leaves the level free for n: in 2,5 MArg keeps 2 while 5 is pushed
  // afterwards.
  Core.MArg = Core.NumArg;
  Core.ModifierFlags |= CommaFlag;
  return Success();
}

Result CmdDot() { return PushNumber(Dot()); }

Result CmdB() { return PushNumber(0); }

Result CmdZ() { return PushNumber(TextSize()); }

Result CmdH() {
  Core.MArg = 0;
  Core.ModifierFlags |= CommaFlag;
  return PushNumber(TextSize());
}

Result CmdCtrlS() { return PushNumber(EditBuffer.LastStringLength); }

Result CmdCtrlY() {
  // With Dot at 10 and LastStringLength at -4 the pair is 6,10.
  Core.MArg = Wrap(static_cast<uint32_t>(Dot()) + static_cast<uint32_t>(EditBuffer.LastStringLength));
  Core.ModifierFlags |= CommaFlag;
  return PushNumber(Dot());
}

Result CmdCtrlCaret() {
  if (Result r = NextCommandChar(); !r.Done()) return r;
  return PushNumber(*Command.CommandCursor);
}

namespace {

Result SetRadix(int32_t radix) {
  Core.Radix = radix;
  Core.ModifierFlags = 0;
  return Success();
}

}  // namespace

Result CmdCtrlD() { return SetRadix(10); }

Result CmdCtrlO() { return SetRadix(8); }

Result CmdCtrlR() {
  if (!HasArgument()) return PushNumber(Core.Radix);
  if (Result r = PopNumber(); !r.Done()) return r;
  // Tested before Radix is assigned, so a refused value leaves the old radix in force. The
  // argument was itself read in the old radix: under radix 8, the digits 20 mean 16 and select
  // hexadecimal.
  if (Core.NumArg != 8 && Core.NumArg != 10 && Core.NumArg != 16) return Fail(IRA);
  Core.Radix = Core.NumArg;
  return Success();
}
