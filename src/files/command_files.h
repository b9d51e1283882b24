// Command files: EI reads a file one command string at a time and runs each
// string as soon as it has been read whole; command files nest up to five
// deep, each on its own input slot.
#pragma once

#include <cstddef>

#include "base/result.h"
#include "files/streams.h"

constexpr int NoCommandFile = 2;

// The bytes of one running command file read and not yet run.
struct CommandFileBlock {
  unsigned char* Bytes = nullptr;  // nullptr while no command file runs on the slot
  std::size_t Size = 0;
  std::size_t Fill = 0;  // bytes read and not yet run
};

struct CommandFileState {
  // NoCommandFile while no command file runs; otherwise the input slot of the
  // innermost running command file (3 for the first, up to 7).
  int CommandFileDepth = NoCommandFile;
  CommandFileBlock Blocks[InputSlotCount] = {};
};

extern CommandFileState CommandFiles;

// Reads lines of the slot's command file into its block until the bytes held
// contain two ESCs in a row, or the file ends: `continuation` is then the
// position just after the first two ESCs, or 0 at the end of the file.
int ReadCommandChunk(int slot, std::size_t& continuation);
// Runs the command file open on the slot to its end, or to the first command
// string that fails; the result is that of the last string run.
Result RunCommandFile(int slot);
// Exit-time cleanup: closes every command file and releases its block.
void ReleaseCommandFiles();

Result CmdEI();
