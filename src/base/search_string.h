// The search string area and the case conversion applied to text arguments.
#pragma once

#include <cstddef>

constexpr std::size_t SearchStringSize = 1000;  // holds at most 999 characters
constexpr std::size_t SearchStringCapacity = SearchStringSize - 1;

struct SearchStringState {
  unsigned char* SearchString = nullptr;
  std::size_t SearchStringLength = 0;
  // 0 converts text arguments to lower case, 1 converts nothing, 2 to upper case.
  int TextCaseMode = 1;
};

extern SearchStringState SearchArea;
