// The character classes: property bits (case, line terminator, digit) in the
// high four bits of each entry, the line editor's input class in the low four.
#pragma once

#include <array>

constexpr unsigned char UpperCaseBit = 128;
constexpr unsigned char LowerCaseBit = 64;
constexpr unsigned char LineTerminatorBit = 32;
constexpr unsigned char DigitBit = 16;
constexpr unsigned char InputClassMask = 15;

extern const std::array<unsigned char, 256> CharClass;

inline bool IsUpper(unsigned char c) { return CharClass[c] & UpperCaseBit; }
inline bool IsLower(unsigned char c) { return CharClass[c] & LowerCaseBit; }
inline bool IsLetter(unsigned char c) { return CharClass[c] & (UpperCaseBit | LowerCaseBit); }
inline bool IsDigit(unsigned char c) { return CharClass[c] & DigitBit; }
inline bool IsAlphanumeric(unsigned char c) { return CharClass[c] & (UpperCaseBit | LowerCaseBit | DigitBit); }
inline bool IsLineTerminator(unsigned char c) { return CharClass[c] & LineTerminatorBit; }
inline unsigned char FoldUpper(unsigned char c) { return IsLower(c) ? static_cast<unsigned char>(c - 32) : c; }
inline unsigned char FoldLower(unsigned char c) { return IsUpper(c) ? static_cast<unsigned char>(c + 32) : c; }
inline int InputClass(unsigned char c) { return CharClass[c] & InputClassMask; }
// The value of a digit of radix 16 at most: 0..9, then 10..15 for A..F in
// either case.
inline int DigitValue(unsigned char c) { return IsDigit(c) ? c - '0' : FoldUpper(c) - 'A' + 10; }
