// Q-registers: 36 global registers, 36 top-level local registers and the
// local sets of macro frames, each register a text in a heap block of its
// own and a 32-bit number; and the push-down list of saved registers.
#pragma once

#include "base/result.h"

#include <cstddef>
#include <cstdint>

constexpr int QRegisterCount = 36;
constexpr int QRegisterStackSize = 32;

struct QRegister {
  unsigned char* TextStart = nullptr;  // first character, or nullptr when the text is empty
  unsigned char* TextEnd = nullptr;    // one past the last character
  int32_t Number = 0;
  unsigned char* RoomEnd = nullptr;  // one past the last byte the block has room for
};

struct QRegisterState {
  QRegister GlobalQRegisters[QRegisterCount] = {};
  QRegister TopLevelLocalQRegisters[QRegisterCount] = {};
  QRegister* CurrentQRegister = nullptr;  // the register selected last
  QRegister QRegisterStack[QRegisterStackSize] = {};
  int QRegisterStackDepth = -1;  // top entry of the push-down list, -1 when empty
};

extern QRegisterState QRegisters;

inline std::size_t TextLength(const QRegister& q) { return static_cast<std::size_t>(q.TextEnd - q.TextStart); }

// The index of a register name character: 0..9 for digits, 10..35 for
// letters of either case, -1 for anything else.
constexpr int NameIndexOf(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  return -1;
}
// The same through a table, for the paths that look names up often.
int QRegisterIndex(unsigned char c);
// Reads the name at CommandCursor (a '.' and one more character for a local
// name) and selects it as CurrentQRegister; IQN for a bad name.
Result SelectQRegister();
// Selects the register named at `name` in a text other than the command
// text (a text argument, a search string) as SelectQRegister does, reading
// no further than `last`, and leaves `lastOfName` on the name's last
// character. The command text's cursor and end are as they were after it,
// and the name is not traced.
Result SelectQRegisterWithin(const unsigned char* name, const unsigned char* last, const unsigned char*& lastOfName);
// Makes room for n more characters after the text of CurrentQRegister; the
// caller copies them to TextEnd and advances it. A text of 4096 bytes or
// more gets room for half its length again when it must grow (for n more
// when that is larger), within the text limit; when that block is refused,
// the room for n alone is asked for. MEM, for lack of memory or because the
// text would pass its limit, leaves the old text.
Result ReserveQRegisterText(std::size_t n);
// Appends n characters to the text of CurrentQRegister.
Result AppendQRegisterText(const unsigned char* text, std::size_t n);
void EmptyQRegister(QRegister& q);
void EmptyAllQRegisters();
// A text block handed over by a register while a macro was running it.
void ReleaseTextBlock(unsigned char* textStart);
// A fresh set of 36 empty local registers, or nullptr when memory is refused.
QRegister* NewLocalSet();
void ReleaseLocalSet(QRegister* set);
// The sum of the text lengths of the global registers.
std::size_t GlobalTextTotal();

// The immediate command *q of the prompt: empties the register named by the
// keys (one name character, or '.' and one) and stores in it a copy of the
// previous command string. Reports IQN or MEM itself.
Result StorePreviousCommandString(const unsigned char* name, int length);

Result CmdG();
Result CmdQ();
Result CmdU();
Result CmdPercent();
Result CmdX();
Result CmdCtrlU();
Result CmdLeftBracket();
Result CmdRightBracket();
// ^Z: the bytes the command text and the global registers hold.
Result CmdCtrlZ();
