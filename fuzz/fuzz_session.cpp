// The interpreter's state between fuzz inputs.
#include "fuzz/fuzz_session.h"

#include <cstring>

#include "base/command_text.h"
#include "core/core_state.h"
#include "files/command_files.h"
#include "files/directory_search.h"
#include "fuzz/fuzz_host.h"
#include "host/host.h"
#include "input/command_buffer.h"
#include "interpreter/interpreter.h"
#include "interpreter/macros.h"
#include "qregisters/qregisters.h"
#include "startup/start_up.h"

// Fresh work areas for every input: the size the edit buffer grew to under
// the last input would decide when a later growth passes the host's cap. The
// slots of the last input refer to files that are gone and are forgotten;
// an input that ended fatally inside a command file or a directory search
// left its blocks behind, which go first.
void ResetInterpreter() {
  ReleaseAfterExit();
  ReleaseCommandFiles();
  ReleaseDirectoryMatchList();
  ResetProgramState();
  SetConsoleMode();
  AllocateWorkAreas();
  ClearFuzzEnvironment();
  ClearTerminalOutput();
  HostMoveCursorToColumn(1);
  CommandBudget = BudgetPerInput;
  Command.CommandStart = Command.CommandBuffer;
  Command.CommandEnd = Command.CommandBuffer - 1;
}

int RunCommandString(const unsigned char* text, std::size_t length) {
  if (!GrowCommandBuffer(length)) length = Command.CommandAreaSize;
  std::memcpy(Command.CommandBuffer, text, length);
  BeginCommandText(Command.CommandBuffer, Command.CommandBuffer + length - 1);
  return RunCommandText().Done() ? 0 : -1;
}

bool LoadMacro(const unsigned char* data, std::size_t size) {
  QRegisters.CurrentQRegister = &QRegisters.GlobalQRegisters[QRegisterIndex('A')];
  return AppendQRegisterText(data, size).Done();
}

void ReleaseAfterExit() {
  ReleaseCommandFiles();
  if (Command.CommandBuffer == nullptr) return;
  EmptyAllQRegisters();
  ReleaseMacroFrames();
  ReleaseWorkAreas();
}
