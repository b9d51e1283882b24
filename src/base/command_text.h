// The command text being executed and the flags of its execution: every
// layer above reads where the interpreter stands in it.
#pragma once

#include <cstddef>

// The size of the command buffer at start-up; a longer string grows it.
constexpr int CommandBufferSize = 20000;

// The typed command string; one guard byte precedes it so that the "byte
// before the buffer" of an empty string is a valid address.
extern unsigned char* CommandBuffer;
extern std::size_t CommandAreaSize;         // the bytes CommandBuffer holds now
extern const unsigned char* CommandStart;   // first character of the text being executed
extern const unsigned char* CommandCursor;  // the character being executed
extern const unsigned char* CommandEnd;     // last character of the text, inclusive
extern int TraceMode;                       // 1: each command character is typed before it runs
extern int AbortFlag;                       // 1: a ^C arrived; the driver stops with XAB
// Set when a command string or the start-up stopped on an error: the end of
// the command input then ends the program with status 1 instead of 0.
extern bool CommandStringFailed;
