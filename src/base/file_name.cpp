// The file name area, allocated at start-up.
#include "base/file_name.h"

unsigned char* FileNameBuffer = nullptr;
std::size_t FileNameLength = 0;
