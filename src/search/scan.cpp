// The tight scans for the first construct. A forward scan looks for one byte
// with memchr, for a class of one or two bytes (a letter in either case, for
// instance) eight bytes at a time with exact per-byte masks, optionally
// together with the byte class of a fixed later position, and for larger
// classes through a byte table. The text before and after the gap is scanned as two
// contiguous pieces; the last position of a piece is tested on its own.
#include "search/scan.h"

#include <bit>
#include <cstring>

#include "buffer/edit_buffer.h"

namespace {

constexpr uint64_t Ones = 0x0101010101010101ULL;
constexpr uint64_t Low7 = 0x7F7F7F7F7F7F7F7FULL;
constexpr ptrdiff_t Word = 8;
constexpr ptrdiff_t Block = 4 * Word;

// The high bit of exactly each zero byte of x.
inline uint64_t ZeroBytes(uint64_t x) { return ~(((x & Low7) + Low7) | x | Low7); }

inline uint64_t Load(const unsigned char* p) {
  uint64_t word;
  std::memcpy(&word, p, sizeof word);
  return word;
}

inline uint64_t Members(const ByteMatcher& m, const unsigned char* p) {
  const uint64_t word = Load(p);
  const uint64_t hits = ZeroBytes((word | m.Or) ^ m.WantA);
  return m.Two ? hits | ZeroBytes(word ^ m.WantB) : hits;
}

// The offset of the first byte marked in a non-zero mask.
inline ptrdiff_t FirstMarked(uint64_t mask) {
  if constexpr (std::endian::native == std::endian::little) return std::countr_zero(mask) / 8;
  return std::countl_zero(mask) / 8;
}

ByteMatcher MatcherOf(unsigned char a, unsigned char b, bool two) {
  ByteMatcher m;
  const auto difference = static_cast<unsigned char>(a ^ b);
  if (!two) {
    m.WantA = Ones * a;
  } else if (std::has_single_bit(difference)) {
    m.Or = Ones * difference;
    m.WantA = Ones * static_cast<unsigned char>(a | difference);
  } else {
    m.WantA = Ones * a;
    m.WantB = Ones * b;
    m.Two = true;
  }
  return m;
}

// Member number `skip` (from 0) of a set that has more members than that.
unsigned char Member(const CharSet& set, int skip) {
  for (int i = 0; i < 4; ++i) {
    uint64_t word = set.Words[i];
    for (; word != 0; word &= word - 1) {
      if (skip-- == 0) return static_cast<unsigned char>(64 * i + std::countr_zero(word));
    }
  }
  return 0;
}

ByteMatcher MatcherOf(const CharSet& set) {
  const bool two = set.Count() == 2;
  return MatcherOf(Member(set, 0), two ? Member(set, 1) : 0, two);
}

const unsigned char* FindMember(const ByteMatcher& m, const CharSet& set, const unsigned char* p,
                                const unsigned char* end) {
  for (; end - p >= Block; p += Block) {
    for (ptrdiff_t i = 0; i < Block; i += Word) {
      if (const uint64_t hits = Members(m, p + i)) return p + i + FirstMarked(hits);
    }
  }
  while (p != end && !set.Has(*p)) ++p;
  return p == end ? nullptr : p;
}

// The first p with a member of First at p and one of Second at p + offset,
// both in the piece; else the first p near the end of the piece, whose
// partner lies beyond it, holding a member of First.
const unsigned char* FindPair(const ScanPlan& plan, const unsigned char* p, const unsigned char* end) {
  const ptrdiff_t offset = plan.PairOffset;
  for (; end - p >= Block + offset; p += Block) {
    uint64_t hits[4];
    for (int i = 0; i < 4; ++i) {
      hits[i] = Members(plan.FirstBytes, p + Word * i) & Members(plan.SecondBytes, p + Word * i + offset);
    }
    if ((hits[0] | hits[1] | hits[2] | hits[3]) == 0) continue;
    for (int i = 0; i < 4; ++i) {
      if (hits[i] != 0) return p + Word * i + FirstMarked(hits[i]);
    }
  }
  for (; end - p > offset; ++p) {
    if (plan.First.Has(p[0]) && plan.Second.Has(p[offset])) return p;
  }
  while (p != end && !plan.First.Has(*p)) ++p;
  return p == end ? nullptr : p;
}

const unsigned char* FindInPiece(const ScanPlan& plan, const unsigned char* first, const unsigned char* end) {
  if (first == end) return nullptr;
  switch (plan.How) {
    case ScanPlan::Method::NoChar:
      return nullptr;
    case ScanPlan::Method::AnyChar:
      return first;
    case ScanPlan::Method::OneByte:
      if (!plan.HasPair) {
        return static_cast<const unsigned char*>(std::memchr(first, plan.OnlyByte, static_cast<std::size_t>(end - first)));
      }
      return FindPair(plan, first, end);
    case ScanPlan::Method::Bytes:
      return plan.HasPair ? FindPair(plan, first, end) : FindMember(plan.FirstBytes, plan.First, first, end);
    case ScanPlan::Method::Table:
      break;
  }
  const unsigned char* p = first;
  while (p != end && plan.Members[*p] == 0) ++p;
  return p == end ? nullptr : p;
}

// Position p of the text lies at Before() + p below the pointer, at After() + p above it.
const unsigned char* Before() { return EditBuffer.Block; }
const unsigned char* After() { return EditBuffer.Block + EditBuffer.GapEnd + 1 - EditBuffer.GapStart; }

// One piece of the text, positions from .. to inclusive, scanned downwards.
ptrdiff_t FindLastInPiece(const CharSet& set, const unsigned char* base, ptrdiff_t from, ptrdiff_t to) {
  for (ptrdiff_t p = from; p >= to; --p) {
    if (set.Has(base[p])) return p;
  }
  return -1;
}

}  // namespace

void PlanScan(const CharSet& first, const CharSet* second, ptrdiff_t offset, ScanPlan& plan) {
  plan.First = first;
  const int count = first.Count();
  if (count == 0 || count == 256) {
    plan.How = count == 0 ? ScanPlan::Method::NoChar : ScanPlan::Method::AnyChar;
    return;
  }
  if (count > 2) {
    plan.How = ScanPlan::Method::Table;
    for (int c = 0; c < 256; ++c) plan.Members[c] = first.Has(static_cast<unsigned char>(c)) ? 1 : 0;
    return;
  }
  plan.How = count == 1 ? ScanPlan::Method::OneByte : ScanPlan::Method::Bytes;
  plan.OnlyByte = Member(first, 0);
  plan.FirstBytes = MatcherOf(first);
  plan.HasPair = second != nullptr && second->Count() <= 2 && offset > 0;
  if (plan.HasPair) {
    plan.PairOffset = offset;
    plan.Second = *second;
    plan.SecondBytes = MatcherOf(*second);
  }
}

ptrdiff_t ScanForward(const ScanPlan& plan, ptrdiff_t from, ptrdiff_t to) {
  const ptrdiff_t dot = EditBuffer.GapStart;
  if (from < dot) {
    const ptrdiff_t stop = to < dot ? to + 1 : dot;
    const unsigned char* hit = FindInPiece(plan, Before() + from, Before() + stop);
    if (hit != nullptr) return hit - Before();
    from = dot;
  }
  if (from > to) return -1;
  const unsigned char* hit = FindInPiece(plan, After() + from, After() + to + 1);
  return hit == nullptr ? -1 : hit - After();
}

ptrdiff_t ScanBackward(const ScanPlan& plan, ptrdiff_t from, ptrdiff_t to) {
  const ptrdiff_t dot = EditBuffer.GapStart;
  if (from >= dot) {
    const ptrdiff_t found = FindLastInPiece(plan.First, After(), from, to > dot ? to : dot);
    if (found >= 0 || to >= dot) return found;
    from = dot - 1;
  }
  return FindLastInPiece(plan.First, Before(), from, to);
}
