// The fuzzer's scratch directory: every file an input names lives in it, and
// it holds exactly the fixed seed files when an input starts.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The directory's descriptor; the directory is made, with a guard file
// beside it, under /dev/shm (or /tmp) on first use.
int ScratchDirectory();
// True when the name stays in the directory: a plain name of a few bytes,
// neither "." nor "..", without '/'. Otherwise errno is set and false returned.
bool ScratchNameIsUsable(const char* name);
// Takes `count` bytes of the output all files of one input may hold; false,
// with ENOSPC, once they are used up.
bool TakeScratchBytes(std::size_t count);
// Counts a new file; false, with ENOSPC, past the number one input may make.
bool TakeScratchFile();
// Notes that a file call is about to create, change or remove the file of
// that name, so that it is put back before the next input.
void MarkScratchChanged(const char* name);
// Whether a file call of this input noted the name.
bool ScratchWasChanged(const char* name);
// Puts back the files the last input changed: a seed file gets its bytes
// again, any other file is removed. The budgets are restored and the nth
// file call of the input is chosen to fail (none when n is 0).
void BeginScratchInput(long failingCall);
// Closes every file an input left open.
void EndScratchInput();
// Whether a file of that name is in the directory.
bool ScratchFileExists(const char* name);
// The names of the files now in the directory.
std::vector<std::string> ScratchFileNames();
// True when the directory that holds the scratch directory holds only it and
// the guard file, with the guard's bytes unchanged.
bool ScratchOutsideIsUntouched();
// Writes a file of the directory as a target prepares it, and reads one
// back whole (empty when it cannot be read).
void WriteScratchFile(const char* name, const void* bytes, std::size_t length);
std::string ReadScratchFile(const char* name);
