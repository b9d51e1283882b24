// The commands that reach the host beyond files: EG, which reads and sets the
// start-up variables or leaves the editor for a shell command, and EO.
#pragma once

#include <cstddef>

#include "base/file_name.h"
#include "base/result.h"

// What the first three characters of an :EG text name; REM is the memory
// file, DIR the current directory's start-up file, WHY the warning that the
// file to edit is opened for input only.
enum class EGKeyword {
  Init = 1,
  Library = 2,
  Memory = 3,
  Terminal = 4,
  None = 5,
  MemoryFile = 6,
  StartupFile = 7,
  InputOnly = 8
};
enum class EGOperation { Clear = 1, Get = 2, Set = 3 };

// The text of EG holds a keyword, a separator and a value as long as the
// longest file name, so that any name the editor takes can be remembered.
constexpr std::size_t EGTextCapacity = 4 + FileNameCapacity;

EGKeyword ClassifyEGKeyword(const unsigned char* text, std::size_t length);
// -1 when the variable was read into FileNameBuffer, set or removed; 0 when
// it is not defined, the host refused, or the keyword names no variable.
// A set value is `length` bytes, with a terminator after them.
int AccessStartupVariable(EGKeyword keyword, EGOperation operation, const char* value, std::size_t length);
// The value of :EG for its text (terminated here when a value is set).
Result AnswerColonEG(unsigned char* text, std::size_t length);
// The memory file (when VIN$MEMORY does not itself hold the name): -1 when
// it names a file, its first line without the line end then in
// FileNameBuffer; 0 when there is none or it cannot be used, which is warned
// about. Start-up never writes a memory it has read: the name came from it.
int ReadMemoryFile();
// Writes the name of `length` bytes into the memory file unless it holds it
// already; -1 when it holds it afterwards, 0 (with a warning for trouble)
// when it was left as it was.
int WriteMemoryFile(const char* text, std::size_t length);
// Hands the terminal to the text as a shell command; does not return.
[[noreturn]] void RunShellCommand(unsigned char* text, std::size_t length);

Result CmdEG();
Result CmdEO();
