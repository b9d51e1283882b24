// The interpreter's state between fuzz inputs.
#include "fuzz/fuzz_session.h"

#include "base/command_text.h"
#include "core/expression.h"
#include "files/streams.h"

#include <cstring>

#include "base/file_name.h"
#include "base/macro_stack.h"
#include "base/mode_flags.h"
#include "base/search_string.h"
#include "buffer/edit_buffer.h"
#include "core/dispatch.h"
#include "core/loops.h"
#include "errors/errors.h"
#include "files/command_files.h"
#include "files/directory_search.h"
#include "fuzz/fuzz_host.h"
#include "host/host.h"
#include "input/command_buffer.h"
#include "input/input.h"
#include "interpreter/interpreter.h"
#include "interpreter/macros.h"
#include "qregisters/qregisters.h"
#include "search/interrupt_poll.h"
#include "search/runs.h"
#include "startup/start_up.h"
#include "terminal/terminal.h"

namespace {

// The slots of the last input refer to files that are gone; an input that
// ended fatally inside a command file or a directory search left its blocks,
// its depth and its list of matches behind.
void ResetFiles() {
  for (InputSlot& s : InputSlots) s = InputSlot{};
  for (OutputSlot& s : OutputSlots) s = OutputSlot{};
  ReleaseCommandFiles();
  ReleaseDirectoryMatchList();
  CurrentInput = 0;
  CurrentOutput = 0;
  FormFeedFlag = 0;
}

}  // namespace

// Fresh work areas for every input: the size the edit buffer grew to under
// the last input would decide when a later growth passes the host's cap.
void ResetInterpreter() {
  ReleaseAfterExit();
  AllocateWorkAreas();
  ClearFuzzEnvironment();
  ClearTerminalOutput();
  ResetFiles();
  EmptyAllQRegisters();
  for (QRegister& q : GlobalQRegisters) q.Number = 0;
  for (QRegister& q : TopLevelLocalQRegisters) q.Number = 0;
  EmptyText();
  ModeFlags = ModeFlagWords{0, 0, 0, InitialET, -1, 0, 0, 0};
  Radix = 10;
  NumArg = MArg = 0;
  TraceMode = 0;
  AbortFlag = 0;
  CommandStringFailed = false;
  TextCaseMode = 1;
  SearchStringLength = 0;
  FileNameLength = 0;
  LastStringLength = 0;
  LastError = -1;
  PendingLineFeed = 0;
  CurrentQRegister = nullptr;
  HostMoveCursorToColumn(1);
  TerminalWriteFailed = false;
  ComparisonsUntilPoll = ComparisonsBetweenPolls;
  ForgetRunStretches();
  CommandBudget = BudgetPerInput;
  CommandStart = CommandBuffer;
  CommandEnd = CommandBuffer - 1;
}

int RunCommandString(const unsigned char* text, std::size_t length) {
  if (!GrowCommandBuffer(length)) length = CommandAreaSize;
  std::memcpy(CommandBuffer, text, length);
  CommandStart = CommandCursor = CommandBuffer;
  CommandEnd = CommandBuffer + length - 1;
  ModifierFlags = 0;
  MacroDepth = -1;
  LoopBase = LoopTop = -1;
  ExprBase = ExprTop = -1;
  return RunCommandText();
}

bool LoadMacro(const unsigned char* data, std::size_t size) {
  CurrentQRegister = &GlobalQRegisters[QRegisterIndex('A')];
  return AppendQRegisterText(data, size) == 0;
}

void ReleaseAfterExit() {
  if (CommandBuffer == nullptr) return;
  EmptyAllQRegisters();
  ReleaseMacroFrames();
  ReleaseWorkAreas();
}
