// The character classification table: property bits in the high four bits,
// the line editor's input class in the low four.
#include "base/char_class.h"

#include <array>

namespace {

constexpr unsigned char InputClassOf(int c) {
  if (c == 27) return 0;
  if (c == '*') return 1;
  if (c == 8) return 2;
  if (c == 13) return 4;
  if (c == 7) return 5;
  if (c == 21) return 6;
  if (c == 26) return 7;
  if (c == 127) return 9;
  if (c == '`') return 10;
  if (c == 10) return 11;
  if (c >= 'a' && c <= 'z') return 12;
  if (c == ' ') return 13;
  if (c == 11 || c == 12) return 14;
  if (c == 3) return 15;
  // Reached after the tests for space, asterisk, grave, lower-case letters and 127, so c >= 32
  // takes only what they leave, such as 'Q' and 200; placed earlier it would swallow them.
  if (c == 0 || c == 9 || c >= 32) return 8;
  return 3;  // the remaining control characters
}

constexpr unsigned char PropertiesOf(int c) {
  if (c >= 'A' && c <= 'Z') return UpperCaseBit;
  if (c >= 'a' && c <= 'z') return LowerCaseBit;
  // LF, VT and FF; CR (13) gets no property bit, only input class 4.
  if (c >= 10 && c <= 12) return LineTerminatorBit;
  if (c >= '0' && c <= '9') return DigitBit;
  return 0;
}

constexpr std::array<unsigned char, 256> BuildCharClass() {
  std::array<unsigned char, 256> table{};
  // The OR loses nothing: classes stay within 0..15 and property bits start at 16, so 'q' becomes
  // 64 | 12 = 76.
  for (int c = 0; c < 256; ++c) table[c] = static_cast<unsigned char>(PropertiesOf(c) | InputClassOf(c));
  return table;
}

}  // namespace

// The header's extern declaration gives this constant external linkage, so other sources can read
// it.
constexpr std::array<unsigned char, 256> CharClass = BuildCharClass();

static_assert(CharClass[0] == 8 && CharClass[3] == 15 && CharClass[10] == 43 && CharClass[11] == 46);
static_assert(CharClass['5'] == 24 && CharClass['Q'] == 136 && CharClass['q'] == 76);
static_assert(CharClass[' '] == 13 && CharClass[127] == 9 && CharClass[200] == 8);
