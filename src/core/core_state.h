// The interpreter core's state: the expression stack, the loop stack and the
// modifiers of the command being read, in one process-wide object.
#pragma once

#include <cstdint>

constexpr int32_t OperandKind = 0;
constexpr int32_t OperatorKind = 1;
// An operand as W left it: a number like any other, which an operator turns
// into a plain operand, marked so that start-up never takes it for option
// flags.
constexpr int32_t WindowValueKind = 2;
constexpr int ExprStackSize = 64;
constexpr int LoopStackSize = 32;

struct ExprEntry {
  int32_t Value;  // the number, or the operator's character code
  int32_t Kind;   // OperandKind, OperatorKind or WindowValueKind
};

class DecodedText;

struct LoopEntry {
  int32_t Count;               // passes still to run; -1 means no limit
  const unsigned char* Start;  // the < that opened the iteration
};

// The expression stack comes first: its entries are then addressed from the
// object's start, as cheaply as those of a stack of its own.
struct CoreState {
  ExprEntry ExprStack[ExprStackSize] = {};
  int ExprTop = -1;    // index of the top entry
  int ExprBase = -1;   // last entry of the calling level; the current level is above it
  int32_t NumArg = 0;  // value taken by the last PopNumber
  int32_t MArg = 0;    // m of an m,n pair, valid while CommaFlag is set
  int32_t Radix = 10;  // 8, 10 or 16
  int LoopTop = -1;    // innermost open iteration
  int LoopBase = -1;   // LoopTop when the current macro level began
  unsigned char ModifierFlags = 0;
  const unsigned char* TextArgStart = nullptr;  // first character of the last text argument found
  DecodedText* Decoded = nullptr;               // the decoded form of the text being run, if it has one
  LoopEntry LoopStack[LoopStackSize] = {};
};

extern CoreState Core;

// Begins the command text start .. end (inclusive) at top level: the cursor
// on its first character, no macro frame, no modifiers, no open iteration,
// an empty expression stack.
void BeginCommandText(const unsigned char* start, const unsigned char* end);
