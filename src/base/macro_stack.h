// The macro stack: one frame per running macro or command-file level, holding
// the caller's execution context and, for most macros, their own local
// Q-registers; and which register texts the frames are running.
#pragma once

#include <cstdint>

struct QRegister;

constexpr int MacroStackSize = 32;

struct MacroFrame {
  const unsigned char* SavedStart;
  const unsigned char* SavedCursor;  // on the last character of the macro command
  const unsigned char* SavedEnd;
  int SavedExprBase;
  int SavedExprTop;  // after the argument has been taken
  int SavedLoopBase;
  int SavedLoopTop;
  QRegister* LocalQRegisters;        // the macro's own set, or nullptr when it shares its caller's
  const unsigned char* RunningText;  // first byte of the register text being run, or nullptr
  bool OwnsRunningText;              // the register let go of that text; the frame frees it
};

struct MacroStackState {
  MacroFrame MacroStack[MacroStackSize] = {};
  int MacroDepth = -1;  // innermost frame, -1 at top level
  // The text that takes the value of the macros it calls for option flags
  // (the start-up macro): a value W left is not handed back to it.
  const unsigned char* OptionFlagsText = nullptr;
};

extern MacroStackState Macros;

// True when a running macro executes the register text starting at text.
bool MacroTextIsRunning(const unsigned char* text);
// When a running macro executes that text, the outermost such frame takes
// over its block and frees it when it returns; true then.
bool HandOverRunningText(const unsigned char* text);
