// Command files: each running file owns an input slot and a block of the
// bytes read from it and not yet run. A command string ends just after two
// ESCs in a row, wherever they fall in the lines read, and runs as a macro
// that shares its caller's local registers; the last string of a file runs
// at the end of the file even without the two ESCs.
#include "files/command_files.h"

#include <cstring>

#include "base/file_name.h"
#include "base/interrupt.h"
#include "buffer/edit_buffer.h"
#include "core/dispatch.h"
#include "core/expression.h"
#include "errors/errors.h"
#include "files/file_commands.h"
#include "files/streams.h"
#include "interpreter/interpreter.h"
#include "interpreter/macros.h"

CommandFileState CommandFiles;

namespace {

constexpr int DeepestCommandFile = InputSlotCount - 1;
constexpr std::size_t FirstBlockSize = 16000;
constexpr std::size_t BlockGrowth = 8000;
constexpr std::size_t LeastFreeForLine = 1000;
constexpr unsigned char Escape = 27;

// The position just after the first two ESCs in a row that begin at or after
// `from`, or 0 when the bytes held have none.
std::size_t FindStringEnd(const CommandFileBlock& b, std::size_t from) {
  for (std::size_t i = from; i + 1 < b.Fill; ++i) {
    if (b.Bytes[i] == Escape && b.Bytes[i + 1] == Escape) return i + 2;
  }
  return 0;
}

// Keeps at least 1000 bytes free for the next line.
Result MakeRoomForLine(CommandFileBlock& b) {
  if (b.Size - b.Fill >= LeastFreeForLine) return Success();
  if (!TextMayGrow(b.Size, BlockGrowth)) return Fail(MEM);
  void* grown = ResizeBlock(b.Bytes, b.Size + BlockGrowth);
  if (grown == nullptr) return Fail(MEM);
  b.Bytes = static_cast<unsigned char*>(grown);
  b.Size += BlockGrowth;
  return Success();
}

// Reads one line into the free part of the block. The page flag belongs to
// the edited file: a form feed that ends a line of a command file leaves it
// as it was.
int ReadCommandLine(int slot, CommandFileBlock& b) {
  const int32_t pageFlag = Streams.FormFeedFlag;
  std::size_t count = 0;
  const int result = ReadStreamLine(slot, b.Bytes + b.Fill, b.Size - b.Fill, count);
  Streams.FormFeedFlag = pageFlag;
  if (result < 0) return -1;
  if (!Streams.InputSlots[slot].EndOfFile) b.Fill += count;
  return 0;
}

// Runs one command string as a macro without local registers: a value on the
// expression stack is its argument, and the value it leaves is handed back.
Result RunCommandString(const unsigned char* first, std::size_t length) {
  if (Result r = PushMacroFrame(first, first + length); !r.Done()) return r;
  const Result result = RunCommandText();
  if (Result r = PopMacroFrame(result.Done()); !r.Done()) return r;
  return result;
}

// Moves the bytes after the string just run to the start of the block.
void KeepRest(CommandFileBlock& b, std::size_t run) {
  std::memmove(b.Bytes, b.Bytes + run, b.Fill - run);
  b.Fill -= run;
}

Result ObtainBlock(int slot) {
  void* block = AllocateBlock(FirstBlockSize);
  if (block == nullptr) return Fail(MEM);
  CommandFiles.Blocks[slot] = CommandFileBlock{static_cast<unsigned char*>(block), FirstBlockSize, 0};
  return Success();
}

void ReleaseBlock(int slot) {
  FreeBlock(CommandFiles.Blocks[slot].Bytes);
  CommandFiles.Blocks[slot] = CommandFileBlock{};
}

// An empty name runs nothing: the arguments are discarded, and inside a
// command file the modifiers too.
Result SkipEmptyName() {
  if (CommandFiles.CommandFileDepth > NoCommandFile) Core.ModifierFlags = 0;
  EmptyLevel();
  return Success();
}

}  // namespace

// The bytes carried over from the last line read are scanned first, so that
// every string already read whole runs on its own before more is read.
int ReadCommandChunk(int slot, std::size_t& continuation) {
  CommandFileBlock& b = CommandFiles.Blocks[slot];
  std::size_t from = 0;
  for (;;) {
    continuation = FindStringEnd(b, from);
    if (continuation != 0 || Streams.InputSlots[slot].EndOfFile) return 0;
    from = b.Fill > 0 ? b.Fill - 1 : 0;
    if (!MakeRoomForLine(b).Done() || ReadCommandLine(slot, b) < 0) return -1;
  }
}

Result RunCommandFile(int slot) {
  CommandFileBlock& b = CommandFiles.Blocks[slot];
  b.Fill = 0;
  for (;;) {
    std::size_t continuation = 0;
    if (ReadCommandChunk(slot, continuation) < 0) return Fail(URE);
    const std::size_t length = continuation != 0 ? continuation : b.Fill;
    const Result result = RunCommandString(b.Bytes, length);
    KeepRest(b, length);
    if (continuation == 0 || !result.Done() || AbortRequested()) return result;
  }
}

void ReleaseCommandFiles() {
  for (int slot = NoCommandFile + 1; slot <= DeepestCommandFile; ++slot) {
    CloseInputFile(slot);
    ReleaseBlock(slot);
  }
  CommandFiles.CommandFileDepth = NoCommandFile;
}

Result CmdEI() {
  if (Result r = BuildFileName(); !r.Done()) return r;
  if (FileName.FileNameLength == 0) return SkipEmptyName();
  const int slot = CommandFiles.CommandFileDepth + 1;
  if (slot > DeepestCommandFile) return Fail(MEM);
  if (OpenInputFile(slot, true, true) != InputOpening::Opened) return Failure();
  if (Result r = ObtainBlock(slot); !r.Done()) {
    CloseInputFile(slot);
    return r;
  }
  CommandFiles.CommandFileDepth = slot;
  const Result result = RunCommandFile(slot);
  ReleaseBlock(slot);
  CloseInputFile(slot);
  CommandFiles.CommandFileDepth = slot - 1;
  ClearArguments();
  return result;
}
