// Feeds arbitrary bytes to the interpreter. The low bit of the first byte
// chooses the form: clear, the rest is typed command strings, each ended by
// ESC ESC and run in turn as the main loop would; set, the rest becomes the
// text of register A and runs as a macro. Its other bits, when not 0, choose
// the file call of the input that fails. Each input starts from the state of
// a fresh start-up, in a scratch directory holding only the seed files.
#include <cstdint>
#include <cstring>

#include "buffer/edit_buffer.h"
#include "core/dispatch.h"
#include "core/expression.h"
#include "core/flags.h"
#include "core/interpreter.h"
#include "core/loops.h"
#include "core/macros.h"
#include "errors/errors.h"
#include "files/streams.h"
#include "fuzz/fuzz_host.h"
#include "fuzz/scratch.h"
#include "input/input.h"
#include "qregisters/qregisters.h"
#include "search/search_string.h"

namespace {

constexpr long BudgetPerInput = 5000;

// The slots of the last input refer to files that are gone.
void ResetFiles() {
  for (InputSlot& s : InputSlots) s = InputSlot{};
  for (OutputSlot& s : OutputSlots) s = OutputSlot{};
  CurrentInput = 0;
  CurrentOutput = 0;
  FormFeedFlag = 0;
}

void ResetInterpreter() {
  if (CommandBuffer == nullptr) AllocateWorkAreas();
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

void Run(const unsigned char* text, std::size_t length) {
  std::memcpy(CommandBuffer, text, length);
  CommandStart = CommandCursor = CommandBuffer;
  CommandEnd = CommandBuffer + length - 1;
  ModifierFlags = 0;
  MacroDepth = -1;
  LoopBase = LoopTop = -1;
  ExprBase = ExprTop = -1;
  RunCommandText();
}

// Splits the bytes into command strings at each ESC ESC, as typing would.
void RunCommandStrings(const unsigned char* data, std::size_t size) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < size; ++i) {
    const bool end = i > start && data[i] == 27 && data[i - 1] == 27;
    if (end || i - start + 1 == CommandBufferSize || i + 1 == size) {
      Run(data + start, i - start + 1);
      start = i + 1;
    }
  }
}

void RunAsMacro(const unsigned char* data, std::size_t size) {
  CurrentQRegister = &GlobalQRegisters[QRegisterIndex('A')];
  if (AppendQRegisterText(data, size) < 0) return;
  static const unsigned char call[] = {'M', 'A'};
  Run(call, sizeof call);
}

// An end after a failed close skips the release of the normal exit, which
// the process's end would make; the next input starts from new work areas.
void ReleaseAfterExit() {
  if (CommandBuffer == nullptr) return;
  EmptyAllQRegisters();
  ReleaseMacroFrames();
  ReleaseWorkAreas();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  try {
    ResetInterpreter();
    BeginScratchInput(data[0] >> 1);
    if (data[0] & 1) {
      RunAsMacro(data + 1, size - 1);
    } else {
      RunCommandStrings(data + 1, size - 1);
    }
  } catch (const ProgramExit&) {
    ReleaseAfterExit();
  }
  EndScratchInput();
  return 0;
}
