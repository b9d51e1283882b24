// The file name area: the last name given to a file command, which texts
// and registers can also insert.
#pragma once

#include <cstddef>

#include "host/host.h"

// The last file name given to a file command; it holds up to the host's
// longest name and one byte more for the terminator written before a host call.
constexpr std::size_t FileNameBufferSize = HostNameSize;
constexpr std::size_t FileNameCapacity = FileNameBufferSize - 1;
struct FileNameState {
  unsigned char* FileNameBuffer = nullptr;
  std::size_t FileNameLength = 0;
};

extern FileNameState FileName;
