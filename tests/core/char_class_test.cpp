// The character classes, checked byte by byte against the table of ranges.
#include <gtest/gtest.h>

#include "base/char_class.h"

namespace {

// A list of inclusive byte ranges, each with one expected class value, drives a sweep of CharClass
// from First to Last, and the running count shows that the ranges together make up 256 steps. Two
// further tests run FoldUpper over the 256 byte values and DigitValue over the sixteen digits, the
// letters in both cases.
struct ClassRange {
  int First;
  int Last;
  unsigned char Value;
};

constexpr ClassRange Expected[] = {
    {0, 0, 8},      {1, 2, 3},      {3, 3, 15},     {4, 6, 3},     {7, 7, 5},       {8, 8, 2},
    {9, 9, 8},      {10, 10, 43},   {11, 12, 46},   {13, 13, 4},   {14, 20, 3},     {21, 21, 6},
    {22, 25, 3},    {26, 26, 7},    {27, 27, 0},    {28, 31, 3},   {' ', ' ', 13},  {'!', ')', 8},
    {'*', '*', 1},  {'+', '/', 8},  {'0', '9', 24}, {':', '@', 8}, {'A', 'Z', 136}, {'[', '_', 8},
    {'`', '`', 10}, {'a', 'z', 76}, {'{', '~', 8},  {127, 127, 9}, {128, 255, 8},
};

TEST(CharClass, EveryByteHasItsClass) {
  int covered = 0;
  for (const ClassRange& range : Expected) {
    for (int c = range.First; c <= range.Last; ++c, ++covered) {
      EXPECT_EQ(CharClass[c], range.Value) << "byte " << c;
    }
  }
  // A gap or an overlap between ranges changes the count: without {27, 27, 0} it would be 255.
  EXPECT_EQ(covered, 256);
}

TEST(CharClass, FoldingTouchesOnlyLetters) {
  for (int c = 0; c < 256; ++c) {
    const auto ch = static_cast<unsigned char>(c);
    const bool lower = c >= 'a' && c <= 'z';
    EXPECT_EQ(FoldUpper(ch), lower ? c - 32 : c) << "byte " << c;
  }
}

TEST(CharClass, DigitValuesRunThroughTheSixteenDigits) {
  const char digits[] = "0123456789ABCDEF";
  for (int value = 0; value < 16; ++value) {
    const auto upper = static_cast<unsigned char>(digits[value]);
    EXPECT_EQ(DigitValue(upper), value) << digits[value];
    // The bit 32 turns 'A' (65) into 'a' (97); '0' (48) already has it and stays the same.
    EXPECT_EQ(DigitValue(static_cast<unsigned char>(upper | 32)), value) << digits[value];
  }
}

}  // namespace
