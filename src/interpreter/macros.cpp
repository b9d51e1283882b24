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

// Switches the command text and both stacks over to the macro. CommandEnd is inclusive, so a
// three-byte text at p gets p+2, and an empty one ends before its start and runs no command.
Result PushMacroFrame(const unsigned char* first, const unsigned char* end) {
  if (Macros.MacroDepth >= MacroStackSize - 1) return Fail(PDO);
  // The argument is popped before the frame is filled, so the ExprTop saved there no longer counts
  // it and the caller finds it consumed.
  const bool argument = HasArgument();
  if (argument) {
    if (Result r = PopNumber(); !r.Done()) return r;
  }
  Macros.MacroStack[++Macros.MacroDepth] = MacroFrame{Command.CommandStart,
                                                      Command.CommandCursor,
                                                      Command.CommandEnd,
                                                      Core.ExprBase,
                                                      Core.ExprTop,
                                                      Core.LoopBase,
                                                      Core.LoopTop,
                                                      nullptr,
                                                      nullptr,
                                                      false};
  Command.CommandStart = Command.CommandCursor = first;
  Command.CommandEnd = end - 1;
  // Raising the bases to the current tops gives the macro empty levels above the caller's entries,
  // which stay in place below.
  Core.ExprBase = Core.ExprTop;
  Core.LoopBase = Core.LoopTop;
  return argument ? PushNumber(Core.NumArg) : Success();
}

// The result is popped while the macro's level is still in force; restoring the tops then drops
// whatever else the macro left. A failed pop is returned only after the frame is gone.
Result PopMacroFrame(bool handBackResult) {
  const bool result = handBackResult && Core.ExprTop > Core.ExprBase;
  // The kind has to be read before PopNumber takes the entry off the stack.
  const int32_t kind = result ? Core.ExprStack[Core.ExprTop].Kind : OperandKind;
  const Result popped = result ? PopNumber() : Success();
  MacroFrame& frame = Macros.MacroStack[Macros.MacroDepth];
  Command.CommandStart = frame.SavedStart;
  Command.CommandCursor = frame.SavedCursor;
  Command.CommandEnd = frame.SavedEnd;
  Core.ExprBase = frame.SavedExprBase;
  Core.ExprTop = frame.SavedExprTop;
  Core.LoopBase = frame.SavedLoopBase;
  Core.LoopTop = frame.SavedLoopTop;
  if (frame.LocalQRegisters != nullptr) ReleaseLocalSet(frame.LocalQRegisters);
  if (frame.OwnsRunningText) ReleaseTextBlock(const_cast<unsigned char*>(frame.RunningText));
  --Macros.MacroDepth;
  if (!popped.Done()) return popped;
  // CommandStart is the caller's again here, so this tests the text that receives the value.
  const bool dropped = kind == WindowValueKind && Command.CommandStart == Macros.OptionFlagsText;
  return result && !dropped ? PushNumber(Core.NumArg, kind) : Success();
}

// Frees what the frames own without restoring any caller's context, and leaves MacroDepth at -1,
// the empty stack.
void ReleaseMacroFrames() {
  for (; Macros.MacroDepth >= 0; --Macros.MacroDepth) {
    MacroFrame& frame = Macros.MacroStack[Macros.MacroDepth];
    if (frame.LocalQRegisters != nullptr) ReleaseLocalSet(frame.LocalQRegisters);
    if (frame.OwnsRunningText) ReleaseTextBlock(const_cast<unsigned char*>(frame.RunningText));
    frame = MacroFrame{};
  }
}

Result CmdM() {
  if (Result r = NextCommandChar(); !r.Done()) return r;
  const bool localName = *Command.CommandCursor == '.';
  if (Result r = SelectQRegister(); !r.Done()) return r;
  const QRegister& q = *QRegisters.CurrentQRegister;
  if (q.TextStart == nullptr) return Success();
  if (Result r = PushMacroFrame(q.TextStart, q.TextEnd); !r.Done()) return r;
  // Lets PopMacroFrame release this text if the frame has come to own it by then.
  Macros.MacroStack[Macros.MacroDepth].RunningText = q.TextStart;
  if ((Core.ModifierFlags & ColonFlag) || localName) {
    Core.ModifierFlags &= static_cast<unsigned char>(~ColonFlag);
  } else if ((Macros.MacroStack[Macros.MacroDepth].LocalQRegisters = NewLocalSet()) == nullptr) {
    const Result failed = Fail(MEM);
    // The default hand-back applies, so a pending argument returns to the caller's level.
    static_cast<void>(PopMacroFrame());
    return failed;
  }
  const Result result = RunCommandText();
  if (Result r = PopMacroFrame(result.Done()); !r.Done()) return r;
  return result;
}
