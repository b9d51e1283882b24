// The expression stack: every number, operator and value command pushes one
// entry, and the current level folds strictly left to right after each push.
#pragma once

#include <cstdint>

#include "base/char_class.h"
#include "base/command_text.h"
#include "base/result.h"
#include "core/core_state.h"
#include "core/dispatch.h"
#include "errors/errors.h"

constexpr int32_t ComplementOperator = 31;  // ^_ as stored on the stack

// Folds the current level after a push; NAB from the complement operator.
Result FoldLevel();

// Pushes an entry and folds the current level.
inline Result PushNumber(int32_t value, int32_t kind = OperandKind) {
  if (Core.ExprTop >= ExprStackSize - 1) return Fail(PDO);
  Core.ExprStack[++Core.ExprTop] = {value, kind};
  return Core.ExprTop <= Core.ExprBase + 1 ? Success() : FoldLevel();
}
// Moves the top operand into NumArg; IFE when the top is an operator.
// The caller has made sure the level is not empty.
Result PopNumber();
// The current level is not empty and its top entry is an operand.
bool HasArgument();
bool IsRadixDigit(unsigned char c);
// The last character of the number literal that begins with the digit at
// first, read in the radix in force, and its value (modulo 2^32).
inline const unsigned char* ReadNumberLiteral(const unsigned char* first, uint32_t& value) {
  value = 0;
  const unsigned char* at = first;
  for (;;) {
    value = value * static_cast<uint32_t>(Core.Radix) + static_cast<uint32_t>(DigitValue(*at));
    if (at >= Command.CommandEnd || !IsRadixDigit(at[1])) return at;
    ++at;
  }
}
// The value of left op right for a two-operand operator.
int32_t ApplyOperator(int32_t op, int32_t left, int32_t right);

inline bool LevelIsEmpty() { return Core.ExprTop == Core.ExprBase; }
inline void EmptyLevel() { Core.ExprTop = Core.ExprBase; }
// What a command that has consumed its arguments does last.
inline void ClearArguments() {
  Core.ModifierFlags = 0;
  Core.ExprTop = Core.ExprBase;
}

Result CmdDigit();
Result CmdOperator();
Result CmdRightParen();
Result CmdCtrlUnderscore();
Result CmdComma();
Result CmdDot();
Result CmdB();
Result CmdZ();
Result CmdH();
Result CmdCtrlD();
Result CmdCtrlO();
Result CmdCtrlR();
Result CmdCtrlS();
Result CmdCtrlY();
Result CmdCtrlCaret();
