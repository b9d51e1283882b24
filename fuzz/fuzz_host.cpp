// The host operations as the fuzzer needs them (the file calls are in
// fuzz_files.cpp, the environment in fuzz_environment.cpp): no terminal, no
// keys, the end of the output kept for the targets to read, a fixed clock,
// blocks capped in size, texts held to a quarter of that cap so that their
// own limit is reached first, and an interrupt raised once an input has used
// up its budget of executed commands. Every way out of the program comes back
// to the fuzzer as a ProgramExit exception.
#include "fuzz/fuzz_host.h"

#include <cstdlib>
#include <string>

#include "host/host.h"

std::atomic<bool> HostInterruptPending{false};
long CommandBudget = 0;

namespace {

constexpr std::size_t LargestBlock = 1 << 20;
long CallsBeforeFailure = 0;
int Column = 0;

constexpr std::size_t OutputKept = 1 << 16;
std::string Output;

// Only the end of a long output is kept: what the program says last before
// it ends is what the targets look at.
void KeepOutput(const unsigned char* text, std::size_t count) {
  Output.append(reinterpret_cast<const char*>(text), count);
  if (Output.size() > 2 * OutputKept) Output.erase(0, Output.size() - OutputKept);
}

bool Refused(std::size_t size) {
  if (size > LargestBlock) return true;
  if (CallsBeforeFailure == 0) return false;
  return --CallsBeforeFailure == 0;
}

}  // namespace

std::size_t HostTextLimit = LargestBlock / 4;

const std::string& TerminalOutput() { return Output; }
void ClearTerminalOutput() { Output.clear(); }

void HostInitialize() {}
void HostSetInterruptCharacter(HostInterruptCharacter) {}
void HostRestoreTerminal() {}
void HostExit(int status) { throw ProgramExit{status}; }
int HostTerminationSignal() { return 0; }
void HostEndForSignal(int signalNumber) { throw ProgramExit{128 + signalNumber}; }
void HostWriteError(const char*, std::size_t) {}

bool HostKeyboardIsTerminal() { return false; }
int HostReadKey(bool) { return HostEndOfInput; }
bool HostKeyIsPasted() { return false; }
bool HostKeyBeginsSequence() { return false; }
bool HostCharsetIsUtf8() { return false; }
int HostCharacterWidth(char32_t) { return 1; }
bool HostKeyWaiting() { return false; }

bool HostTakeInterrupt() { return --CommandBudget < 0; }

std::size_t HostWrite(const void* bytes, std::size_t count) {
  const auto* text = static_cast<const unsigned char*>(bytes);
  KeepOutput(text, count);
  for (std::size_t i = 0; i < count; ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      Column = 0;
    } else if (text[i] == 8) {
      Column = Column > 0 ? Column - 1 : 0;
    } else if (Column < 1000000) {
      ++Column;
    }
  }
  return count;
}
bool HostFlush() { return true; }
std::size_t HostWriteToErrors(const void* bytes, std::size_t count) { return HostWrite(bytes, count); }
std::size_t HostWriteTypeout(const void* bytes, std::size_t count) { return HostWrite(bytes, count); }
bool HostErrorsAreTerminal() { return true; }
int HostCursorColumn() { return Column + 1; }
std::size_t HostTerminalColumns() { return 80; }
bool HostOutputIsTerminal() { return true; }
void HostMoveCursorUp() {}
void HostMoveCursorToColumn(int column) { Column = column > 1 ? column - 1 : 0; }
void HostRingBell() {}

// The screen is never possible here: the rest of its calls do nothing.
bool HostScreenPossible() { return false; }
int HostScreenRows() { return 24; }
int HostScreenColumns() { return 80; }
bool HostScreenResized() { return false; }
bool HostScreenContinued() { return false; }
void HostSetScreenChangeHandler(void (*)()) {}
void HostScreenEnter() {}
void HostScreenLeave() {}
bool HostScreenEntered() { return false; }
void HostScreenScrollRegion(int, int) {}
void HostScreenMoveCursor(int, int) {}
void HostScreenClearToLineEnd() {}
void HostScreenReverse(bool) {}
void HostScreenSaveCursor() {}
void HostScreenRestoreCursor() {}
void HostScreenWrite(const void*, std::size_t) {}
void HostScreenRetypeDialogue(int) {}
bool HostTerminalHasStandout() { return false; }
void HostTerminalStandout(bool) {}

HostDateTime HostNow() { return HostDateTime{2026, 12, 22, 12, 34, 56}; }

void* AllocateBlock(std::size_t size) { return Refused(size) ? nullptr : std::malloc(size > 0 ? size : 1); }
void* ResizeBlock(void* block, std::size_t size) {
  return Refused(size) ? nullptr : std::realloc(block, size > 0 ? size : 1);
}
void FreeBlock(void* block) { std::free(block); }
void HostFailAllocationAfter(long n) { CallsBeforeFailure = n > 0 ? n : 0; }

// Command files are found in the scratch directory only (a library prefix
// would give a name with "/", which it refuses) and no directory search finds
// a file.
HostFile* HostOpenForReadingAfter(const char* prefix, const char* name, std::size_t length) {
  std::string joined(prefix);
  joined.append(name, length);
  return HostOpenForReading(joined.c_str(), joined.size());
}
void HostMarkUnfinished(int, const char*) {}
void HostMarkFinished(int) {}
int HostFindFiles(const char*, std::size_t, HostFileMatch) { return 0; }
// No terminal, so no recovery file is ever written; nothing is left beside a file.
int HostWritePrivateFile(const char*, const HostPiece*, int) { return -1; }
void HostFindBeside(const char*, HostNameFound) {}
bool HostProcessRuns(long) { return false; }
// A started program would replace the process, which ends here without a
// cleanup of its own, as it does when the program replaces it; the targets
// release the storage after every end.
void HostStartProgram(const HostArgument*, int) { throw ProgramExit{0}; }
void HostStartShellCommand(const char*, std::size_t) { throw ProgramExit{0}; }
