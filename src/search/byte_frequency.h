// How often each byte turns up in English-like text, in occurrences per
// 10000 bytes (at least 1): the scan tests the rarest bytes of a search
// string first, so that few positions pass its prefilter.
#pragma once

#include <array>
#include <cstdint>

namespace byte_frequency_detail {

// a .. z in running prose.
constexpr uint16_t LowerLetters[26] = {650, 120, 220, 340, 1020, 180, 160, 490, 560, 10,  60, 320, 200,
                                       560, 600, 150, 8,   480,  510, 730, 220, 80,  190, 12, 160, 6};

constexpr uint16_t FrequencyOf(int c) {
  if (c >= 'a' && c <= 'z') return LowerLetters[c - 'a'];
  if (c >= 'A' && c <= 'Z') return static_cast<uint16_t>(LowerLetters[c - 'A'] / 20 + 1);
  if (c == ' ') return 1700;
  if (c == '\n') return 170;
  if (c == ',' || c == '.') return 100;
  if (c >= '0' && c <= '9') return 20;
  if (c >= 32 && c < 127) return 10;
  return 1;
}

constexpr std::array<uint16_t, 256> Build() {
  std::array<uint16_t, 256> table{};
  for (int c = 0; c < 256; ++c) table[c] = FrequencyOf(c);
  return table;
}

}  // namespace byte_frequency_detail

inline constexpr std::array<uint16_t, 256> ByteFrequency = byte_frequency_detail::Build();
