// The command text being executed and the flags of its execution: every
// layer above reads where the interpreter stands in it.
#pragma once

#include <cstddef>

// The size of the command buffer at start-up; a longer string grows it.
constexpr int CommandBufferSize = 20000;

// The typed command string; one guard byte precedes it so that the "byte
// before the buffer" of an empty string is a valid address.
struct CommandTextState {
  unsigned char* CommandBuffer = nullptr;
  std::size_t CommandAreaSize = 0;               // the bytes CommandBuffer holds now
  const unsigned char* CommandStart = nullptr;   // first character of the text being executed
  const unsigned char* CommandCursor = nullptr;  // the character being executed
  const unsigned char* CommandEnd = nullptr;     // last character of the text, inclusive
  bool TraceMode = false;                        // each command character is typed before it runs
  bool AbortFlag = false;                        // a ^C arrived; the driver stops with XAB
  // Set when a command string or the start-up stopped on an error: the end of
  // the command input then ends the program with status 1 instead of 0.
  bool CommandStringFailed = false;
};

extern CommandTextState Command;
