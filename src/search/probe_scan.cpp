// The block tests of the prefilter. On x86-64 the 16-byte vectors are always
// there and the 32-byte ones are used when the processor reports them, which
// is asked once; elsewhere eight bytes are tested at a time in a 64-bit word.
// Each kernel marks the candidates of a block at which all three tests pass and
// returns the first one marked. Every kernel can be run on its own, so that
// each is checked on the machine that runs the tests.
#include "search/probe_scan.h"

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

using Kernel = ptrdiff_t (*)(const ProbeSet&, const unsigned char*, ptrdiff_t, ptrdiff_t&);

constexpr uint64_t Ones = 0x0101010101010101ULL;
constexpr uint64_t Low7 = 0x7F7F7F7F7F7F7F7FULL;

// The high bit of exactly each zero byte of x.
inline uint64_t ZeroBytes(uint64_t x) { return ~(((x & Low7) + Low7) | x | Low7); }

struct Wide8 {
  uint64_t Or, WantA, WantB;
  ptrdiff_t Offset;
};

Wide8 Spread8(const Probe& probe) { return {Ones * probe.Or, Ones * probe.WantA, Ones * probe.WantB, probe.Offset}; }

inline uint64_t Passes8(const Wide8& t, const unsigned char* at) {
  uint64_t word;
  std::memcpy(&word, at + t.Offset, sizeof word);
  return ZeroBytes((word | t.Or) ^ t.WantA) | ZeroBytes(word ^ t.WantB);
}

// The offset of the first byte marked in a non-zero mask.
inline ptrdiff_t FirstMarked(uint64_t mask) {
  if constexpr (std::endian::native == std::endian::little) return std::countr_zero(mask) / 8;
  return std::countl_zero(mask) / 8;
}

ptrdiff_t Find8(const ProbeSet& set, const unsigned char* base, ptrdiff_t count, ptrdiff_t& scanned) {
  const Wide8 a = Spread8(set.Tests[0]);
  const Wide8 b = Spread8(set.Tests[1]);
  const Wide8 c = Spread8(set.Tests[2]);
  ptrdiff_t i = 0;
  for (; i + 8 <= count; i += 8) {
    if (const uint64_t marks = Passes8(a, base + i) & Passes8(b, base + i) & Passes8(c, base + i)) return i + FirstMarked(marks);
  }
  scanned = i;
  return -1;
}

#if defined(__x86_64__)

struct Wide16 {
  __m128i Or, WantA, WantB;
  ptrdiff_t Offset;
};

Wide16 Spread16(const Probe& probe) {
  return {_mm_set1_epi8(static_cast<char>(probe.Or)), _mm_set1_epi8(static_cast<char>(probe.WantA)),
          _mm_set1_epi8(static_cast<char>(probe.WantB)), probe.Offset};
}

inline __m128i Passes16(const Wide16& t, const unsigned char* at) {
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + t.Offset));
  return _mm_or_si128(_mm_cmpeq_epi8(_mm_or_si128(bytes, t.Or), t.WantA), _mm_cmpeq_epi8(bytes, t.WantB));
}

inline unsigned Marks16(const Wide16& a, const Wide16& b, const Wide16& c, const unsigned char* at) {
  const __m128i passes = _mm_and_si128(_mm_and_si128(Passes16(a, at), Passes16(b, at)), Passes16(c, at));
  return static_cast<unsigned>(_mm_movemask_epi8(passes));
}

// Four vectors a step, then single vectors.
ptrdiff_t Find16(const ProbeSet& set, const unsigned char* base, ptrdiff_t count, ptrdiff_t& scanned) {
  const Wide16 a = Spread16(set.Tests[0]);
  const Wide16 b = Spread16(set.Tests[1]);
  const Wide16 c = Spread16(set.Tests[2]);
  ptrdiff_t i = 0;
  for (; i + 64 <= count; i += 64) {
    const uint64_t marks = uint64_t{Marks16(a, b, c, base + i)} | uint64_t{Marks16(a, b, c, base + i + 16)} << 16 |
                           uint64_t{Marks16(a, b, c, base + i + 32)} << 32 |
                           uint64_t{Marks16(a, b, c, base + i + 48)} << 48;
    if (marks != 0) return i + std::countr_zero(marks);
  }
  for (; i + 16 <= count; i += 16) {
    if (const unsigned marks = Marks16(a, b, c, base + i)) return i + std::countr_zero(marks);
  }
  scanned = i;
  return -1;
}

struct Wide32 {
  __m256i Or, WantA, WantB;
  ptrdiff_t Offset;
};

__attribute__((target("avx2"))) Wide32 Spread32(const Probe& probe) {
  return {_mm256_set1_epi8(static_cast<char>(probe.Or)), _mm256_set1_epi8(static_cast<char>(probe.WantA)),
          _mm256_set1_epi8(static_cast<char>(probe.WantB)), probe.Offset};
}

__attribute__((target("avx2"))) inline __m256i Passes32(const Wide32& t, const unsigned char* at) {
  const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + t.Offset));
  return _mm256_or_si256(_mm256_cmpeq_epi8(_mm256_or_si256(bytes, t.Or), t.WantA),
                         _mm256_cmpeq_epi8(bytes, t.WantB));
}

__attribute__((target("avx2"))) inline uint32_t Marks32(const Wide32& a, const Wide32& b, const Wide32& c,
                                                        const unsigned char* at) {
  const __m256i passes = _mm256_and_si256(_mm256_and_si256(Passes32(a, at), Passes32(b, at)), Passes32(c, at));
  return static_cast<uint32_t>(_mm256_movemask_epi8(passes));
}

// Two vectors a step, then a single one.
__attribute__((target("avx2"))) ptrdiff_t Find32(const ProbeSet& set, const unsigned char* base,
                                                 ptrdiff_t count, ptrdiff_t& scanned) {
  const Wide32 a = Spread32(set.Tests[0]);
  const Wide32 b = Spread32(set.Tests[1]);
  const Wide32 c = Spread32(set.Tests[2]);
  ptrdiff_t i = 0;
  for (; i + 64 <= count; i += 64) {
    const uint64_t marks = uint64_t{Marks32(a, b, c, base + i)} | uint64_t{Marks32(a, b, c, base + i + 32)} << 32;
    if (marks != 0) return i + std::countr_zero(marks);
  }
  if (i + 32 <= count) {
    if (const uint32_t marks = Marks32(a, b, c, base + i)) return i + std::countr_zero(marks);
    i += 32;
  }
  scanned = i;
  return -1;
}

#endif

// The kernels this processor runs, the widest first.
struct KernelList {
  Kernel Items[3] = {};
  int Count = 0;

  KernelList() {
#if defined(__x86_64__)
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2")) Items[Count++] = Find32;
    Items[Count++] = Find16;
#endif
    Items[Count++] = Find8;
  }
};

const KernelList Kernels;

}  // namespace

ptrdiff_t FindProbed(const ProbeSet& set, const unsigned char* base, ptrdiff_t count, ptrdiff_t& scanned) {
  return Kernels.Items[0](set, base, count, scanned);
}

int ProbeKernelCount() { return Kernels.Count; }

ptrdiff_t FindProbedWith(int kernel, const ProbeSet& set, const unsigned char* base, ptrdiff_t count,
                         ptrdiff_t& scanned) {
  return Kernels.Items[kernel](set, base, count, scanned);
}
