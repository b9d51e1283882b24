// Q-registers: 36 global and 36 top-level local registers, each a text in a
// heap block of its own and a 32-bit number.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int QRegisterCount = 36;

struct QRegister {
  unsigned char* TextStart;  // heap block, or nullptr when the text is empty
  unsigned char* TextEnd;    // one past the last character
  int32_t Number;
};

extern QRegister GlobalQRegisters[QRegisterCount];
extern QRegister TopLevelLocalQRegisters[QRegisterCount];

inline std::size_t TextLength(const QRegister& q) {
  return static_cast<std::size_t>(q.TextEnd - q.TextStart);
}
// The index of a register name character: 0..9 for digits, 10..35 for letters, -1 otherwise.
int QRegisterIndex(unsigned char c);
void EmptyQRegister(QRegister& q);
void EmptyAllQRegisters();
// The sum of the text lengths of the global registers.
std::size_t GlobalTextTotal();
// The immediate command *q of the prompt: empties the register named by the
// keys (one name character, or '.' and one) and stores in it a copy of the
// previous command string. Reports IQN or MEM itself.
int StorePreviousCommandString(const unsigned char* name, int length);
