// The command text pointers and the execution flags, before any text runs.
#include "base/command_text.h"

unsigned char* CommandBuffer = nullptr;
std::size_t CommandAreaSize = 0;
const unsigned char* CommandStart = nullptr;
const unsigned char* CommandCursor = nullptr;
const unsigned char* CommandEnd = nullptr;
int TraceMode = 0;
int AbortFlag = 0;
bool CommandStringFailed = false;
