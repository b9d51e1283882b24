// The block tests of the prefilter. On x86-64 the 16-byte vectors are always
// there and the 32-byte ones are used when the processor reports them, which
// is asked once; elsewhere eight bytes are tested at a time in a 64-bit word.
// Each kernel marks the candidates of a block at which all the tests pass and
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

// The kernel of one width for the number of tests (1 to 3) and whether some
// test needs its second comparison.
template <template <int, bool> class Find>
ProbeKernel Shaped(const ProbeSet& set) {
  static constexpr ProbeKernel Shapes[3][2] = {{Find<1, false>::Run, Find<1, true>::Run},
                                               {Find<2, false>::Run, Find<2, true>::Run},
                                               {Find<3, false>::Run, Find<3, true>::Run}};
  return Shapes[set.Count - 1][set.Pairs ? 1 : 0];
}

using Width = ProbeKernel (*)(const ProbeSet&);

constexpr uint64_t Ones = 0x0101010101010101ULL;
constexpr uint64_t Low7 = 0x7F7F7F7F7F7F7F7FULL;

// The high bit of exactly each zero byte of x.
inline uint64_t ZeroBytes(uint64_t x) { return ~(((x & Low7) + Low7) | x | Low7); }

struct Wide8 {
  uint64_t Or, WantA, WantB;
  ptrdiff_t Offset;
};

Wide8 Spread8(const Probe& probe) { return {Ones * probe.Or, Ones * probe.WantA, Ones * probe.WantB, probe.Offset}; }

template <bool Pairs>
inline uint64_t Passes8(const Wide8& t, const unsigned char* at) {
  uint64_t word;
  std::memcpy(&word, at + t.Offset, sizeof word);
  const uint64_t first = ZeroBytes((word | t.Or) ^ t.WantA);
  return Pairs ? first | ZeroBytes(word ^ t.WantB) : first;
}

// The offset of the first byte marked in a non-zero mask.
inline ptrdiff_t FirstMarked(uint64_t mask) {
  if constexpr (std::endian::native == std::endian::little) return std::countr_zero(mask) / 8;
  return std::countl_zero(mask) / 8;
}

template <int N, bool Pairs>
struct Find8 {
  static ptrdiff_t Run(const ProbeSet& set, const unsigned char* base, ptrdiff_t count, ptrdiff_t& scanned) {
    Wide8 t[N];
    for (int k = 0; k < N; ++k) t[k] = Spread8(set.Tests[k]);
    ptrdiff_t i = 0;
    for (; i + 8 <= count; i += 8) {
      uint64_t marks = Passes8<Pairs>(t[0], base + i);
      for (int k = 1; k < N; ++k) marks &= Passes8<Pairs>(t[k], base + i);
      if (marks != 0) return i + FirstMarked(marks);
    }
    scanned = i;
    return -1;
  }
};

#if defined(__x86_64__)

// A search that finds an occurrence every few hundred bytes restarts its
// kernel as often; the bytes this far ahead are asked for in advance, so
// that each restart finds them arrived. Only candidates' bytes are asked for.
constexpr ptrdiff_t PrefetchAhead = 2048;

inline void PrefetchAt(const unsigned char* base, ptrdiff_t i, ptrdiff_t count) {
  if (i + PrefetchAhead < count) _mm_prefetch(reinterpret_cast<const char*>(base + i + PrefetchAhead), _MM_HINT_T0);
}

struct Wide16 {
  __m128i Or, WantA, WantB;
  ptrdiff_t Offset;
};

Wide16 Spread16(const Probe& probe) {
  return {_mm_set1_epi8(static_cast<char>(probe.Or)), _mm_set1_epi8(static_cast<char>(probe.WantA)),
          _mm_set1_epi8(static_cast<char>(probe.WantB)), probe.Offset};
}

template <int N, bool Pairs>
inline __m128i Passes16(const Wide16* t, const unsigned char* at) {
  __m128i all = _mm_set1_epi8(-1);
  for (int k = 0; k < N; ++k) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + t[k].Offset));
    __m128i passes = _mm_cmpeq_epi8(_mm_or_si128(bytes, t[k].Or), t[k].WantA);
    if (Pairs) passes = _mm_or_si128(passes, _mm_cmpeq_epi8(bytes, t[k].WantB));
    all = _mm_and_si128(all, passes);
  }
  return all;
}

inline unsigned Marks16(__m128i passes) { return static_cast<unsigned>(_mm_movemask_epi8(passes)); }

// Four vectors a step, then single vectors.
template <int N, bool Pairs>
struct Find16 {
  static ptrdiff_t Run(const ProbeSet& set, const unsigned char* base, ptrdiff_t count, ptrdiff_t& scanned) {
    Wide16 t[N];
    for (int k = 0; k < N; ++k) t[k] = Spread16(set.Tests[k]);
    ptrdiff_t i = 0;
    for (; i + 64 <= count; i += 64) {
      PrefetchAt(base, i, count);
      const __m128i p0 = Passes16<N, Pairs>(t, base + i);
      const __m128i p1 = Passes16<N, Pairs>(t, base + i + 16);
      const __m128i p2 = Passes16<N, Pairs>(t, base + i + 32);
      const __m128i p3 = Passes16<N, Pairs>(t, base + i + 48);
      if (Marks16(_mm_or_si128(_mm_or_si128(p0, p1), _mm_or_si128(p2, p3))) == 0) continue;
      const uint64_t marks = uint64_t{Marks16(p0)} | uint64_t{Marks16(p1)} << 16 | uint64_t{Marks16(p2)} << 32 |
                             uint64_t{Marks16(p3)} << 48;
      return i + std::countr_zero(marks);
    }
    for (; i + 16 <= count; i += 16) {
      if (const unsigned marks = Marks16(Passes16<N, Pairs>(t, base + i))) return i + std::countr_zero(marks);
    }
    scanned = i;
    return -1;
  }
};

struct Wide32 {
  __m256i Or, WantA, WantB;
  ptrdiff_t Offset;
};

__attribute__((target("avx2"))) Wide32 Spread32(const Probe& probe) {
  return {_mm256_set1_epi8(static_cast<char>(probe.Or)), _mm256_set1_epi8(static_cast<char>(probe.WantA)),
          _mm256_set1_epi8(static_cast<char>(probe.WantB)), probe.Offset};
}

template <int N, bool Pairs>
__attribute__((target("avx2"))) inline __m256i Passes32(const Wide32* t, const unsigned char* at) {
  __m256i all = _mm256_set1_epi8(-1);
  for (int k = 0; k < N; ++k) {
    const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + t[k].Offset));
    __m256i passes = _mm256_cmpeq_epi8(_mm256_or_si256(bytes, t[k].Or), t[k].WantA);
    if (Pairs) passes = _mm256_or_si256(passes, _mm256_cmpeq_epi8(bytes, t[k].WantB));
    all = _mm256_and_si256(all, passes);
  }
  return all;
}

__attribute__((target("avx2"))) inline uint32_t Marks32(__m256i passes) {
  return static_cast<uint32_t>(_mm256_movemask_epi8(passes));
}

// Two vectors a step, then a single one.
template <int N, bool Pairs>
struct Find32 {
  __attribute__((target("avx2"))) static ptrdiff_t Run(const ProbeSet& set, const unsigned char* base, ptrdiff_t count,
                                                       ptrdiff_t& scanned) {
    Wide32 t[N];
    for (int k = 0; k < N; ++k) t[k] = Spread32(set.Tests[k]);
    ptrdiff_t i = 0;
    for (; i + 64 <= count; i += 64) {
      PrefetchAt(base, i, count);
      const __m256i low = Passes32<N, Pairs>(t, base + i);
      const __m256i high = Passes32<N, Pairs>(t, base + i + 32);
      const __m256i either = _mm256_or_si256(low, high);
      if (_mm256_testz_si256(either, either)) continue;
      const uint64_t marks = uint64_t{Marks32(low)} | uint64_t{Marks32(high)} << 32;
      return i + std::countr_zero(marks);
    }
    if (i + 32 <= count) {
      if (const uint32_t marks = Marks32(Passes32<N, Pairs>(t, base + i))) return i + std::countr_zero(marks);
      i += 32;
    }
    scanned = i;
    return -1;
  }
};

#endif

// The widths this processor runs, the widest first.
struct KernelList {
  Width Items[3] = {};
  int Count = 0;

  KernelList() {
#if defined(__x86_64__)
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2")) Items[Count++] = Shaped<Find32>;
    Items[Count++] = Shaped<Find16>;
#endif
    Items[Count++] = Shaped<Find8>;
  }
};

const KernelList& Kernels() {
  static const KernelList list;
  return list;
}

}  // namespace

void ChooseProbeKernel(ProbeSet& set) { set.Find = Kernels().Items[0](set); }

int ProbeKernelCount() { return Kernels().Count; }

ptrdiff_t FindProbedWith(int kernel, const ProbeSet& set, const unsigned char* base, ptrdiff_t count,
                         ptrdiff_t& scanned) {
  return Kernels().Items[kernel](set)(set, base, count, scanned);
}
