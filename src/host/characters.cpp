// The user's character set, from the locale variables of the environment
// (LC_ALL, then LC_CTYPE, then LANG, as the first one set decides): whether
// it is UTF-8, and how many columns a character takes at the terminal. The
// program links no locale data, so the widths are its own table.
#include "host/platform.h"

#include "host/host.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <string>

namespace {

struct CharacterRange {
  char32_t first;
  char32_t last;
};

// Combining marks, shown on the character before them.
// clang-format off
constexpr std::array<CharacterRange, 6> CombiningMarks = {{
    {0x0300, 0x036F}, {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF}, {0x200B, 0x200F}, {0x20D0, 0x20FF}, {0xFE20, 0xFE2F},
}};
// clang-format on

// Characters two columns wide: the East Asian scripts and the pictographs.
// clang-format off
constexpr std::array<CharacterRange, 11> WideCharacters = {{
    {0x1100, 0x115F}, {0x2E80, 0x303E}, {0x3041, 0xA4CF}, {0xAC00, 0xD7A3}, {0xF900, 0xFAFF}, {0xFE30, 0xFE4F},
    {0xFF00, 0xFF60}, {0xFFE0, 0xFFE6}, {0x1F300, 0x1F64F}, {0x1F900, 0x1F9FF}, {0x20000, 0x3FFFD},
}};
// clang-format on

template <std::size_t N>
bool InRanges(const std::array<CharacterRange, N>& ranges, char32_t character) {
  return std::any_of(ranges.begin(), ranges.end(),
                     [character](const CharacterRange& r) { return character >= r.first && character <= r.last; });
}

// The locale's name as the first locale variable set gives it.
std::string LocaleName() {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return value;
  }
  return "";
}

}  // namespace

bool HostCharsetIsUtf8() {
  static const bool utf8 = [] {
    std::string name = LocaleName();
    std::string folded;
    for (const char c : name) {
      if (c != '-') folded += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return folded.find(".utf8") != std::string::npos;
  }();
  return utf8;
}

int HostCharacterWidth(char32_t character) {
  if (InRanges(CombiningMarks, character)) return 0;
  return InRanges(WideCharacters, character) ? 2 : 1;
}
