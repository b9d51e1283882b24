// The host operations as the fuzzer needs them: no terminal, no keys, output
// discarded, a fixed clock, blocks capped in size, texts held to a quarter of
// that cap so that their own limit is reached first, and an interrupt raised
// once an input has used up its budget of executed commands. Every way out of
// the program comes back to the fuzzer as a ProgramExit exception.
#include "fuzz/fuzz_host.h"

#include <cstdlib>

#include "core/interpreter.h"
#include "host/host.h"

std::atomic<bool> HostInterruptPending{false};
long CommandBudget = 0;

namespace {

constexpr std::size_t LargestBlock = 1 << 20;
long CallsBeforeFailure = 0;
int Column = 0;

bool Refused(std::size_t size) {
  if (size > LargestBlock) return true;
  if (CallsBeforeFailure == 0) return false;
  return --CallsBeforeFailure == 0;
}

}  // namespace

std::size_t HostTextLimit = LargestBlock / 4;

void HostInitialize() {}
void HostSetInterruptCharacter(HostInterruptCharacter) {}
void HostRestoreTerminal() {}
void HostExit(int status) { throw ProgramExit{status}; }

bool HostKeyboardIsTerminal() { return false; }
int HostReadKey(bool) { return HostEndOfInput; }
bool HostKeyWaiting() { return false; }

bool HostTakeInterrupt() { return --CommandBudget < 0; }

std::size_t HostWrite(const void* bytes, std::size_t count) {
  const auto* text = static_cast<const unsigned char*>(bytes);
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
void HostWriteLine(const char*) {}
bool HostFlush() { return true; }
int HostCursorColumn() { return Column + 1; }
void HostMoveCursorUp() {}
void HostMoveCursorToColumn(int column) { Column = column > 1 ? column - 1 : 0; }
void HostRingBell() {}

HostDateTime HostNow() { return HostDateTime{2026, 12, 22, 12, 34, 56}; }

void* AllocateBlock(std::size_t size) { return Refused(size) ? nullptr : std::malloc(size > 0 ? size : 1); }
void* ResizeBlock(void* block, std::size_t size) {
  return Refused(size) ? nullptr : std::realloc(block, size > 0 ? size : 1);
}
void FreeBlock(void* block) { std::free(block); }
void HostFailAllocationAfter(long n) { CallsBeforeFailure = n > 0 ? n : 0; }

// No file can be opened or created, so every file command takes its failure
// path; the calls on names fail the same way.
struct HostFile {};

namespace {

const char* const NoFiles = "Files are not available";

}  // namespace

bool HostNameIsUsable(const char*, std::size_t) { return true; }
HostFile* HostOpenForReading(const char*, std::size_t) { return nullptr; }
HostFile* HostCreateForWriting(const char*) { return nullptr; }
HostFile* HostCreateTemporary(const char*, char*) { return nullptr; }
std::ptrdiff_t HostPeekFile(HostFile*, const unsigned char*&) { return -1; }
void HostSkipFile(HostFile*, std::size_t) {}
int64_t HostRemainingBytes(HostFile*) { return -1; }
std::size_t HostWriteFile(HostFile*, const void*, std::size_t) { return 0; }
int HostSyncFile(HostFile*) { return -1; }
int HostCloseFile(HostFile*) { return -1; }
int HostFileStatusOf(HostFile*, HostFileStatus&) { return -1; }
int HostStatus(const char*, HostFileStatus&) { return -1; }
bool HostMayWrite(const char*) { return false; }
int HostResolveLink(const char*, char*) { return 0; }
int HostSetMode(HostFile*, unsigned) { return -1; }
int HostSetOwner(HostFile*, int64_t, int64_t) { return -1; }
int HostSetTimes(HostFile*, const HostFileTimes&) { return -1; }
int HostRename(const char*, const char*) { return -1; }
int HostUnlink(const char*) { return -1; }
int HostLink(const char*, const char*) { return -1; }
int HostSyncDirectoryOf(const char*) { return -1; }
const char* HostErrorText() { return NoFiles; }
bool HostErrorIsMissing() { return true; }

// No command file is found in a library, no directory holds a file, and the
// environment is empty.
HostFile* HostOpenForReadingAfter(const char*, const char*, std::size_t) { return nullptr; }
int HostFindFiles(const char*, std::size_t, HostFileMatch) { return 0; }
const char* HostGetEnvironment(const char*) { return nullptr; }
int HostSetEnvironment(const char*, const char*) { return -1; }
int HostRemoveEnvironment(const char*) { return -1; }
// A started program would replace the process: it ends as every exit does,
// with the storage released.
void HostStartProgram(const HostArgument*, int) { CleanUpAndExit(0); }
void HostStartShellCommand(const char*, std::size_t) { CleanUpAndExit(0); }
