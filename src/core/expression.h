// The expression stack: every number, operator and value command pushes one
// entry, and the current level folds strictly left to right after each push.
#pragma once

#include <cstdint>

#include "core/dispatch.h"
#include "errors/errors.h"

constexpr int32_t OperandKind = 0;
constexpr int32_t OperatorKind = 1;
constexpr int ExprStackSize = 64;
constexpr int32_t ComplementOperator = 31;  // ^_ as stored on the stack

struct ExprEntry {
  int32_t Value;  // the number, or the operator's character code
  int32_t Kind;   // OperandKind or OperatorKind
};

extern ExprEntry ExprStack[ExprStackSize];
extern int ExprTop;     // index of the top entry
extern int ExprBase;    // last entry of the calling level; the current level is above it
extern int32_t NumArg;  // value taken by the last PopNumber
extern int32_t MArg;    // m of an m,n pair, valid while CommaFlag is set
extern int32_t Radix;   // 8, 10 or 16

// Folds the current level after a push; NAB from the complement operator.
int FoldLevel();

// Pushes an entry and folds the current level.
inline int PushNumber(int32_t value, int32_t kind = OperandKind) {
  if (ExprTop >= ExprStackSize - 1) return Fail(PDO);
  ExprStack[++ExprTop] = {value, kind};
  return ExprTop <= ExprBase + 1 ? 0 : FoldLevel();
}
// Moves the top operand into NumArg; IFE when the top is an operator.
// The caller has made sure the level is not empty.
int PopNumber();
// The current level is not empty and its top entry is an operand.
bool HasArgument();
bool IsRadixDigit(unsigned char c);
// The value of left op right for a two-operand operator.
int32_t ApplyOperator(int32_t op, int32_t left, int32_t right);

inline bool LevelIsEmpty() { return ExprTop == ExprBase; }
inline void EmptyLevel() { ExprTop = ExprBase; }
// What a command that has consumed its arguments does last.
inline void ClearArguments() {
  ModifierFlags = 0;
  ExprTop = ExprBase;
}

int CmdDigit();
int CmdOperator();
int CmdRightParen();
int CmdCtrlUnderscore();
int CmdComma();
int CmdDot();
int CmdB();
int CmdZ();
int CmdH();
int CmdCtrlD();
int CmdCtrlO();
int CmdCtrlR();
int CmdCtrlS();
int CmdCtrlY();
int CmdCtrlCaret();
