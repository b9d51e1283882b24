// What every fuzz target does around one input: the interpreter put back in
// the state of a fresh start-up, command texts run as the main loop runs
// them, and the work areas released after the program ended.
#pragma once

#include <cstddef>

// Commands one input may execute before it is interrupted.
constexpr long BudgetPerInput = 5000;

// Gives the interpreter new work areas and resets registers, flags, texts,
// the environment and the kept terminal output; the slots of the last input
// are forgotten, not closed.
void ResetInterpreter();
// Runs one command string of `length` bytes, the command buffer grown for it
// as the prompt grows it (cut where the growth is refused): 0 when it ran to
// its end, -1 when a command failed.
int RunCommandString(const unsigned char* text, std::size_t length);
// Splits the bytes into command strings at each ESC ESC, as typing would,
// and runs them in turn; `after` sees the result of each.
template <typename After>
void RunCommandStrings(const unsigned char* data, std::size_t size, After after) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < size; ++i) {
    const bool end = i > start && data[i] == 27 && data[i - 1] == 27;
    if (end || i + 1 == size) {
      after(RunCommandString(data + start, i - start + 1));
      start = i + 1;
    }
  }
}
inline void RunCommandStrings(const unsigned char* data, std::size_t size) {
  RunCommandStrings(data, size, [](int) {});
}
// Makes the bytes the text of register A; false when they do not fit.
bool LoadMacro(const unsigned char* data, std::size_t size);
// Runs the bytes as the macro in register A; `after` sees its result.
template <typename After>
void RunAsMacro(const unsigned char* data, std::size_t size, After after) {
  static const unsigned char call[] = {'M', 'A'};
  if (LoadMacro(data, size)) after(RunCommandString(call, sizeof call));
}
inline void RunAsMacro(const unsigned char* data, std::size_t size) {
  RunAsMacro(data, size, [](int) {});
}
// An end after a failed close, and the start of another program, skip the
// release of the normal exit, which the process's end would make; the next
// input starts from new work areas. The command files a started program
// left open are closed here, while their scratch files still exist.
void ReleaseAfterExit();
