// The platform layer: the one place that talks to the operating system.
// Every other subsystem reaches the keyboard, the terminal output stream, the
// clock, the heap and the process through the operations declared here.
#pragma once

#include <atomic>
#include <cstddef>

// ---- Start and end ----------------------------------------------------------

// Ignores SIGPIPE, installs the interrupt, termination, stop and continue
// handlers, puts the keyboard in raw mode for running commands when it is a
// terminal (with bracketed paste when the output is one too) and reads the
// test switches.
void HostInitialize();
// At the prompt the interrupt character (^C) is a key that arrives in its
// place among the others; while commands run it raises the interrupt, so that
// a running command can be stopped. One mode change per switch; keys typed
// ahead are kept.
enum class HostInterruptCharacter { Key, Signal };
void HostSetInterruptCharacter(HostInterruptCharacter use);
// Puts back the terminal mode saved by HostInitialize and switches bracketed
// paste off; harmless to repeat.
void HostRestoreTerminal();
// Flushes the output stream, restores the terminal and ends the process.
[[noreturn]] void HostExit(int status);

// ---- Keyboard ---------------------------------------------------------------

constexpr int HostEndOfInput = -2;

bool HostKeyboardIsTerminal();
// Waits for the next key: 0..255, or HostEndOfInput when the keyboard is a
// pipe or file that has no more bytes. On a terminal the erase character
// arrives as 8, the Delete key as the pair 0, 83 and other function-key
// sequences (where a key press begins) as 0 and another scan code, unless
// passSequences is true, in which case their bytes arrive as typed; pasted
// bytes arrive as pasted. An interrupt (^C) arrives as 3.
int HostReadKey(bool passSequences);
// True when a key can be read without waiting.
bool HostKeyWaiting();

// Set by the interrupt handler; the driver polls it after every command.
extern std::atomic<bool> HostInterruptPending;
// True, and clears the pending interrupt, when one arrived since the last call.
bool HostTakeInterrupt();

// ---- Terminal output stream -------------------------------------------------

// Buffered write to standard output; returns the number of bytes taken, less
// than count once the stream has failed.
std::size_t HostWrite(const void* bytes, std::size_t count);
// The line-output call: text and a newline, result ignored.
void HostWriteLine(const char* text);
// Writes out the buffer; false when the stream has failed.
bool HostFlush();
// The cursor column counted from 1: bytes written since the last CR or LF, plus one.
int HostCursorColumn();
void HostMoveCursorUp();
void HostMoveCursorToColumn(int column);
// The bell, written to the console directly (standard error).
void HostRingBell();

// ---- Clock ------------------------------------------------------------------

struct HostDateTime {
  int year;    // e.g. 2026
  int month;   // 1..12
  int day;     // 1..31
  int hour;    // 0..23
  int minute;  // 0..59
  int second;  // 0..59 (60 on a leap second)
};
HostDateTime HostNow();

// ---- Heap -------------------------------------------------------------------

void* AllocateBlock(std::size_t size);
// Returns the possibly moved block, or nullptr with the old block still valid.
void* ResizeBlock(void* block, std::size_t size);
void FreeBlock(void* block);
// Test switch: the n-th allocation or resize from now on fails (0 turns it off).
// The environment variable VINKX_FAIL_ALLOCATION sets it at start-up.
void HostFailAllocationAfter(long n);
// Test switch: when not 0, no text the editor builds may pass this many bytes
// (a value above the editor's own limit changes nothing). The environment
// variable VINKX_TEXT_LIMIT sets it at start-up. A variable, not a call, since
// every insertion reads it.
extern std::size_t HostTextLimit;
