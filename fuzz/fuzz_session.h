// What every fuzz target does around one input: the interpreter put back in
// the state of a fresh start-up, command texts run as the main loop runs
// them, and the work areas released after the program ended.
#pragma once

#include <cstddef>

// Commands one input may execute before it is interrupted.
constexpr long BudgetPerInput = 5000;

// Allocates the work areas when none are held, closes no file but forgets
// the slots of the last input, and resets registers, flags, texts, the
// environment and the kept terminal output.
void ResetInterpreter();
// Runs one command string of `length` bytes, cut at CommandBufferSize as
// the prompt holds no more: 0 when it ran to its end, -1 when a command failed.
int RunCommandString(const unsigned char* text, std::size_t length);
// Splits the bytes into command strings at each ESC ESC, as typing would,
// and runs them in turn.
void RunCommandStrings(const unsigned char* data, std::size_t size);
// Makes the bytes the text of register A and runs it as a macro.
void RunAsMacro(const unsigned char* data, std::size_t size);
// An end after a failed close skips the release of the normal exit, which
// the process's end would make; the next input starts from new work areas.
void ReleaseAfterExit();
