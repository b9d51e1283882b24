// File streams and the exit-time release of everything the program holds.
#pragma once

#include <cstddef>

constexpr std::size_t FileNameBufferSize = 80;

extern unsigned char* FileNameBuffer;  // the last file name, at most 79 characters
extern std::size_t FileNameLength;

// Writes to the terminal output stream; returns the number of bytes taken.
std::size_t Zfwrite(const void* bytes, std::size_t count);
// Exit-time cleanup: closes the streams, releases the storage, types CR LF.
void ReleaseAll();
