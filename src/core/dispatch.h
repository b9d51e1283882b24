// Command dispatch: the command tables, the modifiers and the two primitives
// through which handlers read further characters.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "base/command_text.h"
#include "base/result.h"
#include "core/core_state.h"
#include "errors/errors.h"

// A command handler consumes the further characters of its command, leaves
// CommandCursor on the last of them and returns Success(), or a failure once
// its message is given.
using CommandHandler = Result (*)();

extern const std::array<CommandHandler, 256> CommandTable;

struct CommandEntry {
  unsigned char Byte;
  CommandHandler Handler;
};

// A 256-entry table from a list of entries: every byte not listed gets
// `otherwise`, and a lower-case letter shares the entry of its upper-case form.
template <std::size_t N>
constexpr std::array<CommandHandler, 256> BuildByteTable(const CommandEntry (&list)[N], CommandHandler otherwise) {
  std::array<CommandHandler, 256> table{};
  for (CommandHandler& handler : table) handler = otherwise;
  for (const CommandEntry& entry : list) {
    table[entry.Byte] = entry.Handler;
    if (entry.Byte >= 'A' && entry.Byte <= 'Z') table[entry.Byte + 32] = entry.Handler;
  }
  return table;
}
extern const std::array<CommandHandler, 32> CaretTable;  // entry k (1..31) is CommandTable[k]

// ---- Modifiers ----------------------------------------------------------------

constexpr unsigned char AtSignFlag = 1;
constexpr unsigned char ColonFlag = 2;
constexpr unsigned char DoubleColonFlag = 4;
constexpr unsigned char CommaFlag = 8;

// The trace echo of NextCommandChar, kept out of its fast path.
void TraceCommandChar();

// Steps CommandCursor onto the next character, which the caller has seen
// is there.
inline void StepOntoNextChar() {
  ++Command.CommandCursor;
  if (Command.TraceMode) TraceCommandChar();
}
// Steps CommandCursor onto the next character; UTC/UTM at the end of the text.
inline Result NextCommandChar() {
  if (Command.CommandCursor >= Command.CommandEnd) return FailUnterminated();
  StepOntoNextChar();
  return Success();
}
// Locates the text argument after the command: TextArgStart .. CommandCursor
// (exclusive), with the cursor on the closing delimiter.
Result FindTextArgument(unsigned char delimiter);
// The text of n@I and n@^Uq, which the number replaces: two equal
// delimiters with nothing between them, IIA otherwise.
Result SkipEmptyDelimitedText();

// ---- Handlers of the dispatcher itself -------------------------------------------

Result CmdAtSign();
Result CmdColon();
Result CmdQuestionMark();
Result CmdEscape();
Result CmdNoOp();
Result CmdIllegal();
Result CmdNotImplemented();
Result CmdCaret();
Result CmdE();
Result CmdF();
