// The scans for the first construct. A forward scan looks for one byte with
// memchr; when the class of the first construct holds one or two bytes, or
// ordinary bytes follow it, it runs the prefilter over blocks of candidates
// (the first position and the two rarest bytes after it, or the three rarest
// after a larger class); other classes are looked up in a byte table. The
// text before and after the gap is scanned as two contiguous pieces; the
// candidates near the end of a piece, whose tested bytes lie beyond it, are
// tested one by one through the text positions, across the gap.
#include "search/scan.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "buffer/edit_buffer.h"
#include "search/byte_frequency.h"

namespace {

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

// The test for a class of one or two bytes at `offset`.
Probe ProbeOf(const CharSet& set, int count, ptrdiff_t offset) {
  const unsigned char a = Member(set, 0);
  const unsigned char b = count == 2 ? Member(set, 1) : a;
  const auto difference = static_cast<unsigned char>(a ^ b);
  if (std::has_single_bit(difference)) {
    const auto both = static_cast<unsigned char>(a | difference);
    return {offset, difference, both, both};
  }
  return {offset, 0, a, b};
}

// How often the class of the ordinary byte b turns up: b, and under the case
// rule the other case of a letter.
int Rarity(unsigned char b, bool caseBlind) {
  const auto other = static_cast<unsigned char>(b ^ 32);
  return ByteFrequency[b] + (OrdinaryByteClass(b, caseBlind).Has(other) ? ByteFrequency[other] : 0);
}

constexpr int MostTests = 3;

// Up to `wanted` of the rarest following bytes, as tests at their offsets.
int ChooseRarest(const unsigned char* following, ptrdiff_t length, bool caseBlind, int wanted, Probe* tests) {
  ptrdiff_t best[MostTests] = {};
  int rarity[MostTests] = {};
  int kept = 0;
  for (ptrdiff_t k = 1; k <= length; ++k) {
    const int r = Rarity(following[k - 1], caseBlind);
    int at = kept < wanted ? kept++ : wanted;
    for (; at > 0 && r < rarity[at - 1]; --at) {
      if (at < wanted) {
        best[at] = best[at - 1];
        rarity[at] = rarity[at - 1];
      }
    }
    if (at < wanted) {
      best[at] = k;
      rarity[at] = r;
    }
  }
  for (int i = 0; i < kept; ++i) {
    const CharSet set = OrdinaryByteClass(following[best[i] - 1], caseBlind);
    tests[i] = ProbeOf(set, set.Count(), best[i]);
  }
  return kept;
}

// How often a byte that passes the test turns up.
int Frequency(const Probe& test) {
  const auto other = static_cast<unsigned char>(test.Or != 0 ? test.WantA ^ test.Or : test.WantB);
  return ByteFrequency[test.WantA] + (other != test.WantA ? ByteFrequency[other] : 0);
}

// Of the tests (the first, then the rarer ones), as many as bring the share
// of the positions that pass them all down to one in RarePasses.
int TestsWanted(const Probe* tests, int available) {
  constexpr double RarePasses = 20000;
  double share = 1;
  int wanted = 0;
  while (wanted < available && share * RarePasses > 1) share *= Frequency(tests[wanted++]) / 10000.0;
  return wanted;
}

// Position p of the text lies at Before() + p below the pointer, at After() + p above it.
const unsigned char* Before() { return EditBuffer.Block; }
const unsigned char* After() { return EditBuffer.Block + EditBuffer.GapEnd + 1 - EditBuffer.GapStart; }

// The candidate at position p, tested one byte at a time through the text.
bool PassesAt(const ScanPlan& plan, ptrdiff_t p, ptrdiff_t last) {
  if (!plan.First.Has(CharAt(p))) return false;
  for (int i = 0; i < plan.Probes.Count; ++i) {
    const Probe& test = plan.Probes.Tests[i];
    const ptrdiff_t at = p + test.Offset;
    if (at <= last && !ProbePasses(test, CharAt(at))) return false;
  }
  return true;
}

// Candidates from .. stop - 1 of the piece at `base` (where position p lies
// at base + p), whose positions below pieceEnd may be read.
ptrdiff_t FindProbedInPiece(const ScanPlan& plan, const unsigned char* base, ptrdiff_t from, ptrdiff_t stop,
                            ptrdiff_t pieceEnd) {
  const ptrdiff_t last = TextSize() - 1;
  for (ptrdiff_t p = from; p < stop;) {
    const ptrdiff_t count = std::min(stop - p, pieceEnd - p - plan.Probes.Reach);
    ptrdiff_t scanned = 0;
    const ptrdiff_t hit = count > 0 ? FindProbed(plan.Probes, base + p, count, scanned) : -1;
    if (hit >= 0) {
      if (plan.FirstTested || plan.First.Has(base[p + hit])) return p + hit;
      p += hit + 1;
      continue;
    }
    p += scanned;
    if (p == stop) break;
    if (PassesAt(plan, p, last)) return p;
    ++p;
  }
  return -1;
}

const unsigned char* FindInPiece(const ScanPlan& plan, const unsigned char* first, const unsigned char* end) {
  if (first == end) return nullptr;
  switch (plan.How) {
    case ScanPlan::Method::NoChar:
    case ScanPlan::Method::Probed: return nullptr;
    case ScanPlan::Method::AnyChar: return first;
    case ScanPlan::Method::OneByte:
      return static_cast<const unsigned char*>(
          std::memchr(first, plan.OnlyByte, static_cast<std::size_t>(end - first)));
    case ScanPlan::Method::Table: break;
  }
  const unsigned char* p = first;
  while (p != end && plan.Members[*p] == 0) ++p;
  return p == end ? nullptr : p;
}

ptrdiff_t ScanProbed(const ScanPlan& plan, ptrdiff_t from, ptrdiff_t to) {
  const ptrdiff_t dot = EditBuffer.GapStart;
  if (from < dot) {
    const ptrdiff_t found = FindProbedInPiece(plan, Before(), from, std::min(to + 1, dot), dot);
    if (found >= 0) return found;
    from = dot;
  }
  return from > to ? -1 : FindProbedInPiece(plan, After(), from, to + 1, TextSize());
}

// One piece of the text, positions from .. to inclusive, scanned downwards.
ptrdiff_t FindLastInPiece(const CharSet& set, const unsigned char* base, ptrdiff_t from, ptrdiff_t to) {
  for (ptrdiff_t p = from; p >= to; --p) {
    if (set.Has(base[p])) return p;
  }
  return -1;
}

}  // namespace

void PlanScan(const CharSet& first, const unsigned char* following, ptrdiff_t length, bool caseBlind, ScanPlan& plan) {
  plan.First = first;
  const int count = first.Count();
  Probe* const tests = plan.Probes.Tests;
  int tested = 0;
  if (count == 0) {
    plan.How = ScanPlan::Method::NoChar;
    return;
  }
  if (count <= 2) {
    tests[tested++] = ProbeOf(first, count, 0);
    tested += ChooseRarest(following, length, caseBlind, MostTests - 1, tests + 1);
  } else {
    tested = ChooseRarest(following, length, caseBlind, MostTests, tests);
  }
  // After a larger class, which the prefilter does not test, all three
  // following bytes are tested.
  plan.Probes.Count = count <= 2 ? TestsWanted(tests, tested) : tested;
  plan.Probes.Pairs = false;
  plan.Probes.Reach = 0;
  for (int i = 0; i < plan.Probes.Count; ++i) {
    plan.Probes.Pairs = plan.Probes.Pairs || tests[i].WantA != tests[i].WantB;
    plan.Probes.Reach = std::max(plan.Probes.Reach, tests[i].Offset);
  }
  plan.FirstTested = count <= 2;
  if (plan.Probes.Count > 0) ChooseProbeKernel(plan.Probes);
  if (count == 1 && length == 0) {
    plan.How = ScanPlan::Method::OneByte;
    plan.OnlyByte = Member(first, 0);
  } else if (tested > 0) {
    plan.How = ScanPlan::Method::Probed;
  } else if (count == 256) {
    plan.How = ScanPlan::Method::AnyChar;
  } else {
    plan.How = ScanPlan::Method::Table;
    for (int c = 0; c < 256; ++c) plan.Members[c] = first.Has(static_cast<unsigned char>(c)) ? 1 : 0;
  }
}

ptrdiff_t ScanForward(const ScanPlan& plan, ptrdiff_t from, ptrdiff_t to) {
  if (plan.How == ScanPlan::Method::Probed) return ScanProbed(plan, from, to);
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
