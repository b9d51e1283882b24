// The fuzzer's scratch directory: every file an input names lives in it, is
// made fresh from a few fixed seed files before the input and is removed after.
#pragma once

#include <cstddef>

// The directory's descriptor; the directory is made under /tmp on first use.
int ScratchDirectory();
// True when the name stays in the directory: a plain name of a few bytes,
// neither "." nor "..", without '/'. Otherwise errno is set and false returned.
bool ScratchNameIsUsable(const char* name);
// Takes `count` bytes of the output all files of one input may hold; false,
// with ENOSPC, once they are used up.
bool TakeScratchBytes(std::size_t count);
// Counts a new file; false, with ENOSPC, past the number one input may make.
bool TakeScratchFile();
// Empties the directory and writes the seed files, with the budgets restored
// and the nth file call of the input chosen to fail (none when n is 0).
void BeginScratchInput(long failingCall);
// Closes every file an input left open and empties the directory.
void EndScratchInput();
