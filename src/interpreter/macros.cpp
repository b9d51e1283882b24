// Macro calls: a frame saves the caller's command text and stack levels, the
// macro runs on fresh levels with its argument pending, and its top value is
// handed back when the frame is removed.
#include "interpreter/macros.h"

#include "base/command_text.h"
#include "base/macro_stack.h"
#include "core/dispatch.h"
#include "core/expression.h"
#include "core/loops.h"
#include "errors/errors.h"
#include "interpreter/interpreter.h"
#include "qregisters/qregisters.h"

int PushMacroFrame(const unsigned char* first, const unsigned char* end) {
  if (MacroDepth >= MacroStackSize - 1) return Fail(PDO);
  const bool argument = HasArgument();
  if (argument && PopNumber() < 0) return -1;
  MacroStack[++MacroDepth] = MacroFrame{CommandStart, CommandCursor, CommandEnd, ExprBase, ExprTop,
                                        LoopBase,     LoopTop,       nullptr,    nullptr,  false};
  CommandStart = CommandCursor = first;
  CommandEnd = end - 1;
  ExprBase = ExprTop;
  LoopBase = LoopTop;
  return argument ? PushNumber(NumArg) : 0;
}

int PopMacroFrame(bool handBackResult) {
  const bool result = handBackResult && ExprTop > ExprBase;
  const bool failed = result && PopNumber() < 0;
  MacroFrame& frame = MacroStack[MacroDepth];
  CommandStart = frame.SavedStart;
  CommandCursor = frame.SavedCursor;
  CommandEnd = frame.SavedEnd;
  ExprBase = frame.SavedExprBase;
  ExprTop = frame.SavedExprTop;
  LoopBase = frame.SavedLoopBase;
  LoopTop = frame.SavedLoopTop;
  if (frame.LocalQRegisters != nullptr) ReleaseLocalSet(frame.LocalQRegisters);
  if (frame.OwnsRunningText) ReleaseTextBlock(const_cast<unsigned char*>(frame.RunningText));
  --MacroDepth;
  if (failed) return -1;
  return result ? PushNumber(NumArg) : 0;
}

void ReleaseMacroFrames() {
  for (; MacroDepth >= 0; --MacroDepth) {
    MacroFrame& frame = MacroStack[MacroDepth];
    if (frame.LocalQRegisters != nullptr) ReleaseLocalSet(frame.LocalQRegisters);
    if (frame.OwnsRunningText) ReleaseTextBlock(const_cast<unsigned char*>(frame.RunningText));
    frame = MacroFrame{};
  }
}

int CmdM() {
  if (NextCommandChar() < 0) return -1;
  const bool localName = *CommandCursor == '.';
  if (SelectQRegister() < 0) return -1;
  const QRegister& q = *CurrentQRegister;
  if (q.TextStart == nullptr) return 0;
  if (PushMacroFrame(q.TextStart, q.TextEnd) < 0) return -1;
  MacroStack[MacroDepth].RunningText = q.TextStart;
  if ((ModifierFlags & ColonFlag) || localName) {
    ModifierFlags &= static_cast<unsigned char>(~ColonFlag);
  } else if ((MacroStack[MacroDepth].LocalQRegisters = NewLocalSet()) == nullptr) {
    ReportError(MEM);
    PopMacroFrame();
    return -1;
  }
  const int result = RunCommandText();
  if (PopMacroFrame(result == 0) < 0) return -1;
  return result;
}
