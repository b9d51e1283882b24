// The interpreter's state between fuzz inputs.
#include "fuzz/fuzz_session.h"

#include <algorithm>
#include <cstring>

#include "buffer/edit_buffer.h"
#include "core/dispatch.h"
#include "core/expression.h"
#include "core/flags.h"
#include "core/interpreter.h"
#include "core/loops.h"
#include "core/macros.h"
#include "errors/errors.h"
#include "files/command_files.h"
#include "files/directory_search.h"
#include "files/streams.h"
#include "fuzz/fuzz_host.h"
#include "input/input.h"
#include "qregisters/qregisters.h"
#include "search/search_string.h"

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

void ResetInterpreter() {
  if (CommandBuffer == nullptr) AllocateWorkAreas();
  ClearFuzzEnvironment();
  ClearTerminalOutput();
  ResetFiles();
  EmptyAllQRegisters();
  for (QRegister& q : GlobalQRegisters) q.Number = 0;
  for (QRegister& q : TopLevelLocalQRegisters) q.Number = 0;
  EmptyText();
  ModeFlags = ModeFlagWords{0, 0, 0, InitialET, -1, 0, 0, 0};
  Radix = 10;
  TraceMode = 0;
  AbortFlag = 0;
  TextCaseMode = 1;
  SearchStringLength = 0;
  FileNameLength = 0;
  LastStringLength = 0;
  LastError = -1;
  PendingLineFeed = 0;
  CommandBudget = BudgetPerInput;
  CommandStart = CommandBuffer;
  CommandEnd = CommandBuffer - 1;
}

int RunCommandString(const unsigned char* text, std::size_t length) {
  length = std::min(length, static_cast<std::size_t>(CommandBufferSize));
  std::memcpy(CommandBuffer, text, length);
  CommandStart = CommandCursor = CommandBuffer;
  CommandEnd = CommandBuffer + length - 1;
  ModifierFlags = 0;
  MacroDepth = -1;
  LoopBase = LoopTop = -1;
  ExprBase = ExprTop = -1;
  return RunCommandText();
}

void RunCommandStrings(const unsigned char* data, std::size_t size) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < size; ++i) {
    const bool end = i > start && data[i] == 27 && data[i - 1] == 27;
    if (end || i - start + 1 == CommandBufferSize || i + 1 == size) {
      RunCommandString(data + start, i - start + 1);
      start = i + 1;
    }
  }
}

void RunAsMacro(const unsigned char* data, std::size_t size) {
  CurrentQRegister = &GlobalQRegisters[QRegisterIndex('A')];
  if (AppendQRegisterText(data, size) < 0) return;
  static const unsigned char call[] = {'M', 'A'};
  RunCommandString(call, sizeof call);
}

void ReleaseAfterExit() {
  if (CommandBuffer == nullptr) return;
  EmptyAllQRegisters();
  ReleaseMacroFrames();
  ReleaseWorkAreas();
}
