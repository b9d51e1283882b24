// Line counting around the pointer. The text is scanned eight bytes at a time:
// LF, VT and FF are the consecutive codes 10..12, so one carry-free word
// expression marks every terminator of a word exactly, and a 64-byte block is
// counted before its words are looked at one by one.
#include <bit>
#include <cstdint>
#include <cstring>

#include "buffer/edit_buffer.h"

namespace {

constexpr uint64_t Ones = 0x0101010101010101u;
constexpr uint64_t HighBits = Ones * 0x80;
constexpr uint64_t LowBits = Ones * 0x7F;
constexpr ptrdiff_t WordSize = 8;
constexpr ptrdiff_t BlockSize = 64;

bool IsTerminatorByte(unsigned char b) { return static_cast<unsigned>(b - 10) < 3; }

// The eight bytes at p with the byte at p in the lowest bits, on any machine.
uint64_t LoadWord(const unsigned char* p) {
  uint64_t w = 0;
  std::memcpy(&w, p, sizeof w);
  if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);
  return w;
}

// The high bit of each byte that is 10, 11 or 12. Masking the bytes to seven
// bits first keeps every per-byte sum and difference inside its byte.
uint64_t TerminatorFlags(uint64_t w) {
  const uint64_t low = w & LowBits;
  const uint64_t belowThirteen = Ones * (127 + 13) - low;
  const uint64_t aboveNine = low + Ones * (127 - 9);
  return belowThirteen & aboveNine & ~w & HighBits;
}

// The sum of the bytes of a word whose bytes add up to less than 256.
uint64_t ByteSum(uint64_t w) { return (w * Ones) >> 56; }

uint64_t TerminatorsInWord(uint64_t flags) { return ByteSum(flags >> 7); }

uint64_t TerminatorsInBlock(const unsigned char* p) {
  uint64_t perByte = 0;
  for (ptrdiff_t i = 0; i < BlockSize; i += WordSize) perByte += TerminatorFlags(LoadWord(p + i)) >> 7;
  return ByteSum(perByte);  // each byte holds at most 8
}

// Index of the byte holding the k-th flag, counted from the lowest byte.
int NthFlagFromLow(uint64_t flags, uint64_t k) {
  for (; k > 1; --k) flags &= flags - 1;
  return std::countr_zero(flags) / 8;
}

// Index of the byte holding the k-th flag, counted from the highest byte.
int NthFlagFromHigh(uint64_t flags, uint64_t k) {
  for (; k > 1; --k) flags ^= uint64_t{1} << (63 - std::countl_zero(flags));
  return (63 - std::countl_zero(flags)) / 8;
}

// Characters from `start` through the need-th terminator, or to `end`.
ptrdiff_t ScanForward(const unsigned char* start, const unsigned char* end, uint64_t need) {
  const unsigned char* p = start;
  for (; end - p >= BlockSize; p += BlockSize) {
    const uint64_t count = TerminatorsInBlock(p);
    if (count >= need) break;
    need -= count;
  }
  for (; end - p >= WordSize; p += WordSize) {
    const uint64_t flags = TerminatorFlags(LoadWord(p));
    const uint64_t count = TerminatorsInWord(flags);
    if (count >= need) return p + NthFlagFromLow(flags, need) + 1 - start;
    need -= count;
  }
  for (; p < end; ++p) {
    if (IsTerminatorByte(*p) && --need == 0) return p + 1 - start;
  }
  return end - start;
}

// The offset from `end` back to just after the need-th terminator before it,
// or to `start`.
ptrdiff_t ScanBackward(const unsigned char* start, const unsigned char* end, uint64_t need) {
  const unsigned char* p = end;
  for (; p - start >= BlockSize; p -= BlockSize) {
    const uint64_t count = TerminatorsInBlock(p - BlockSize);
    if (count >= need) break;
    need -= count;
  }
  for (; p - start >= WordSize; p -= WordSize) {
    const uint64_t flags = TerminatorFlags(LoadWord(p - WordSize));
    const uint64_t count = TerminatorsInWord(flags);
    if (count >= need) return p - WordSize + NthFlagFromHigh(flags, need) + 1 - end;
    need -= count;
  }
  while (p > start) {
    --p;
    if (IsTerminatorByte(*p) && --need == 0) return p + 1 - end;
  }
  return start - end;
}

}  // namespace

ptrdiff_t LineOffset(int32_t n) {
  const unsigned char* block = EditBuffer.Block;
  if (n > 0) {
    return ScanForward(block + (EditBuffer.GapEnd + 1), block + (EditBuffer.TextEnd + 1), static_cast<uint64_t>(n));
  }
  return ScanBackward(block, block + EditBuffer.GapStart, static_cast<uint64_t>(1 - int64_t{n}));
}

int64_t CountLineEnds(const unsigned char* start, const unsigned char* end) {
  uint64_t count = 0;
  const unsigned char* p = start;
  for (; end - p >= BlockSize; p += BlockSize) count += TerminatorsInBlock(p);
  for (; end - p >= WordSize; p += WordSize) count += TerminatorsInWord(TerminatorFlags(LoadWord(p)));
  for (; p < end; ++p) count += IsTerminatorByte(*p) ? 1 : 0;
  return static_cast<int64_t>(count);
}
