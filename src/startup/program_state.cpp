// The whole program's state put back to the values it has when the process
// starts, for a new run of the interpreter in the same process.
#include "startup/start_up.h"

#include "base/command_text.h"
#include "base/file_name.h"
#include "base/macro_stack.h"
#include "base/mode_flags.h"
#include "base/search_string.h"
#include "buffer/edit_buffer.h"
#include "core/core_state.h"
#include "errors/errors.h"
#include "files/command_files.h"
#include "files/directory_search.h"
#include "files/leaving.h"
#include "files/recovery.h"
#include "files/streams.h"
#include "input/input_state.h"
#include "journal/journal.h"
#include "qregisters/qregisters.h"
#include "screen/screen_state.h"
#include "search/runs.h"
#include "search/search_state.h"
#include "terminal/terminal.h"

void ResetProgramState() {
  Command = CommandTextState{};
  Macros = MacroStackState{};
  ModeFlags = ModeFlagWords{};
  FileName = FileNameState{};
  SearchArea = SearchStringState{};
  TerminalOut = TerminalOutputState{};
  Errors = ErrorState{};
  EditBuffer = EditBufferState{};
  Core = CoreState{};
  QRegisters = QRegisterState{};
  Streams = StreamState{};
  CommandFiles = CommandFileState{};
  Recovery = RecoveryState{};
  Leaving = LeavingState{};
  DirectoryMatchList = DirectoryMatchListState{};
  Searching = SearchState{};
  ForgetRunStretches();
  Screen = ScreenState{};
  Input = CommandInputState{};
  Journal = JournalState{};
}
