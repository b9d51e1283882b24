// The work areas of the whole program, taken at start-up in one order and
// released with every stream and register text at the exit.
#include "startup/start_up.h"

#include "base/ending.h"
#include "base/file_name.h"
#include "base/search_string.h"
#include "buffer/edit_buffer.h"
#include "errors/errors.h"
#include "files/command_files.h"
#include "files/directory_search.h"
#include "files/recovery.h"
#include "files/streams.h"
#include "host/host.h"
#include "input/command_buffer.h"
#include "interpreter/macros.h"
#include "qregisters/qregisters.h"
#include "terminal/terminal.h"

namespace {

[[noreturn]] void FailStartUp() {
  ReportError(MEM);
  CleanUpAndExit(1);
}

unsigned char* AllocateArea(std::size_t size) {
  auto* area = static_cast<unsigned char*>(AllocateBlock(size));
  if (area == nullptr) FailStartUp();
  return area;
}

}  // namespace

void AllocateWorkAreas() {
  SetEndingWork({ReleaseAll, KeepUnsavedText});
  TerminalOut.NumberBuffer = AllocateArea(NumberBufferSize);
  FileName.FileNameBuffer = AllocateArea(FileNameBufferSize);
  if (!AllocateCommandBuffer()) FailStartUp();
  SearchArea.SearchString = AllocateArea(SearchStringSize);
  if (!AllocateEditBuffer()) FailStartUp();
  EmptyAllQRegisters();
}

void ReleaseWorkAreas() {
  FreeBlock(TerminalOut.NumberBuffer);
  FreeBlock(FileName.FileNameBuffer);
  ReleaseCommandBuffer();
  FreeBlock(SearchArea.SearchString);
  TerminalOut.NumberBuffer = FileName.FileNameBuffer = SearchArea.SearchString = nullptr;
  ReleaseEditBuffer();
}

// The registers go first: a text that a running macro executes is handed over
// to its frame, and the frames then release it with their local sets.
void ReleaseAll() {
  CloseInputFile(0);
  CloseInputFile(1);
  ReleaseCommandFiles();
  ReleaseDirectoryMatchList();
  DiscardOutputFile(0);
  DiscardOutputFile(1);
  EmptyAllQRegisters();
  ReleaseMacroFrames();
  ReleaseWorkAreas();
  TypeClosingLineEnd();
}
