// The execution state of the one interpreter of the process: the command text
// being executed, the trace and abort flags, the start-up order and the driver.
#pragma once

#include <cstddef>
#include <cstdint>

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

void StartUp(int argc, char** argv);
void SetConsoleMode();
void AllocateWorkAreas();
// Frees the work areas again; part of the exit-time cleanup.
void ReleaseWorkAreas();
// Makes CommandBuffer hold at least `size` bytes, as far as the text limit
// and the heap allow; false, with the buffer as it was, when they refuse.
// The block may move: CommandStart, CommandCursor and CommandEnd move with
// it where they point into it. Called only while a string is typed, when no
// macro frame holds a pointer into the buffer.
bool GrowCommandBuffer(std::size_t size);
[[noreturn]] void RunMainLoop();

// Executes the current command text from CommandCursor through CommandEnd.
int RunCommandText();
// Whether the driver takes the inline forms of its hottest commands; the
// differential fuzz target clears it to run the command table alone.
extern bool QuickFormsEnabled;
[[noreturn]] void CleanUpAndExit(int status);
// The status of an ordinary way out (EX, EG with no command, ^C^C, ^Z^Z^Z,
// the end of the command input): 1 when the commands do not come from a
// terminal and a command string or the start-up stopped on an error, so that
// a script's caller can tell failure from success; else 0.
int OrdinaryExitStatus();

int CmdCtrlC();
