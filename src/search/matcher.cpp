// Finding one occurrence: the first construct is located by a scan over the
// candidates, then every further construct is compared at the next position,
// left to right, without backtracking. A run never gives characters back.
#include "search/matcher.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "base/char_class.h"
#include "base/mode_flags.h"
#include "base/search_string.h"
#include "buffer/edit_buffer.h"
#include "errors/errors.h"
#include "search/constructs.h"
#include "search/interrupt_poll.h"
#include "search/runs.h"
#include "search/scan.h"

SearchState Searching;

namespace {

constexpr std::array<unsigned char, 256> FoldTable(bool caseBlind) {
  std::array<unsigned char, 256> table{};
  for (int c = 0; c < 256; ++c) {
    const bool upper = c >= 'A' && c <= 'Z';
    table[c] = static_cast<unsigned char>(caseBlind && upper ? c + 32 : c);
  }
  return table;
}

constexpr std::array<unsigned char, 256> CaseBlindFold = FoldTable(true);
constexpr std::array<unsigned char, 256> ExactFold = FoldTable(false);

// The scan looks at many bytes a step: it polls after each stretch of this
// length, which it passes over in a few microseconds.
constexpr ptrdiff_t ScanStretch = 64 << 10;

enum class Comparison { Matched, Mismatch, SearchOver };

bool IsOctalCode(const MatchContext& m, const unsigned char* p) {
  return m.PatternEnd - p >= 2 && p[0] == ConstructCtrlE && p[1] == '<';
}

// A code above 127 is refused as the first construct and as the construct
// that a leading ^EM repeats.
bool LeadingCodeTooHigh(const MatchContext& m, const unsigned char* p) {
  if (IsOctalCode(m, p)) return OctalCodeValue(p) > 127;
  const bool repetition = m.PatternEnd - p >= 2 && p[0] == ConstructCtrlE && FoldUpper(p[1]) == 'M';
  return repetition && IsOctalCode(m, p + 2) && OctalCodeValue(p + 2) > 127;
}

// The operand of a leading ^N and the alternatives of a leading ^E[ ] are
// read only at the first candidate.
bool ReadAtFirstCandidate(const MatchContext& m, const unsigned char* p) {
  if (*p == ConstructCtrlN) return true;
  return m.PatternEnd - p >= 2 && p[0] == ConstructCtrlE && p[1] == '[';
}

// The first construct last read, with the string and the case rule it was
// read under, so that a search repeated with the same string plans nothing.
// One that names a register is read afresh each time: reading it selects the
// register, whose text may have changed.
struct KeptConstruct {
  unsigned char Bytes[SearchStringSize];
  std::size_t Length = 0;
  bool CaseBlind = false;
  bool Reusable = false;
  FirstConstruct Plan;
};

KeptConstruct Kept;

// Search strings are mostly a few bytes long: they are compared in place.
bool KeptFits(const MatchContext& m) {
  if (!Kept.Reusable || Kept.Length != SearchArea.SearchStringLength || Kept.CaseBlind != m.CaseBlind) return false;
  for (std::size_t i = 0; i < SearchArea.SearchStringLength; ++i) {
    if (Kept.Bytes[i] != SearchArea.SearchString[i]) return false;
  }
  return true;
}

bool NamesRegister(const unsigned char* p, const unsigned char* end) {
  for (; end - p >= 2; ++p) {
    if (p[0] == ConstructCtrlE && FoldUpper(p[1]) == 'G') return true;
  }
  return false;
}

void Keep(const MatchContext& m, const unsigned char* p, const unsigned char* next) {
  Kept.Reusable = !NamesRegister(p, next);
  if (!Kept.Reusable) return;
  std::memcpy(Kept.Bytes, SearchArea.SearchString, SearchArea.SearchStringLength);
  Kept.Length = SearchArea.SearchStringLength;
  Kept.CaseBlind = m.CaseBlind;
}

Result ReadFirstConstruct(const MatchContext& m, const unsigned char* p) {
  Kept.Reusable = false;
  Construct c;
  if (Result r = ReadConstruct(m, p, c); !r.Done()) return r;
  if (LeadingCodeTooHigh(m, p)) return Fail(ICE);
  FirstConstruct& plan = Kept.Plan;
  plan.Class = c.Class;
  plan.IsRun = c.Reach == Extent::Run;
  plan.RestOffset = c.Next - SearchArea.SearchString;
  // After a single position, a stretch of ordinary bytes covers the positions
  // that follow it one each; the scan's prefilter may test any of them.
  ptrdiff_t stretch = 0;
  if (!plan.IsRun) {
    while (c.Next + stretch != m.PatternEnd && !IsConstructMarker(c.Next[stretch])) ++stretch;
  }
  PlanScan(plan.Class, c.Next, stretch, m.CaseBlind, plan.Scan);
  Keep(m, p, c.Next);
  return Success();
}

// Compares the constructs from p on, the first of them at end + 1; end ends
// on the last position covered and p after the construct that decided. Past
// the limit a forward search is over, a backward one only fails at this
// candidate.
//
// When the first run is reached through single positions only, a later
// candidate up to `passable` positions on would start that run inside the
// same stretch, end it at the same place and meet the same mismatch after it.
Result CompareConstructs(const MatchContext& m, const unsigned char*& p, ptrdiff_t& end, bool forward,
                         Comparison& result, ptrdiff_t& passable) {
  const std::array<unsigned char, 256>& fold = m.CaseBlind ? CaseBlindFold : ExactFold;
  result = Comparison::Mismatch;
  passable = 0;
  bool singlePositions = true;
  while (p != m.PatternEnd) {
    ++end;
    if (end > m.Limit) {
      if (forward) result = Comparison::SearchOver;
      return Success();
    }
    if (!IsConstructMarker(*p)) {
      if (fold[*p++] != fold[CharAt(end)]) return Success();
      continue;
    }
    ConstructTest test;
    if (Result r = MatchConstruct(m, p, end, test); !r.Done()) return r;
    p = test.Next;
    if (!test.Matched) return Success();
    if (singlePositions && test.Reach == Extent::Run) passable = test.Last - end;
    if (test.Reach != Extent::Single) singlePositions = false;
    end = test.Last;
  }
  result = Comparison::Matched;
  return Success();
}

// The comparison at one candidate, counted as one comparison for each byte of
// the pattern it passed; runs count their own.
Result CompareRest(const MatchContext& m, const unsigned char* rest, ptrdiff_t& end, bool forward, Comparison& result,
                   ptrdiff_t& passable) {
  const unsigned char* p = rest;
  if (Result r = CompareConstructs(m, p, end, forward, result, passable); !r.Done()) return r;
  return SearchMustStop(p - rest + 1) ? Failure() : Success();
}

// The next candidate, moving up from `from` to `to`, a stretch at a time;
// found is -1 when there is none.
Result ScanUp(const ScanPlan& plan, ptrdiff_t from, ptrdiff_t to, ptrdiff_t& found) {
  for (;;) {
    const ptrdiff_t stop = std::min(to, from + ScanStretch - 1);
    found = ScanForward(plan, from, stop);
    if (SearchMustStop((found < 0 ? stop : found) - from + 1)) return Failure();
    if (found >= 0 || stop == to) return Success();
    from = stop + 1;
  }
}

Result ScanDown(const ScanPlan& plan, ptrdiff_t from, ptrdiff_t to, ptrdiff_t& found) {
  for (;;) {
    const ptrdiff_t stop = std::max(to, from - ScanStretch + 1);
    found = ScanBackward(plan, from, stop);
    if (SearchMustStop(from - (found < 0 ? stop : found) + 1)) return Failure();
    if (found >= 0 || stop == to) return Success();
    from = stop - 1;
  }
}

void RecordOccurrence(ptrdiff_t start, ptrdiff_t end) {
  Searching.MatchStart = start;
  Searching.MatchEnd = end;
  Searching.SearchFound = true;
  EditBuffer.LastStringLength = static_cast<int32_t>(-(end - start + 1));
}

// The next candidate moving up from `from`: where its first construct starts
// and ends, a leading run extended up; start is -1 when there is none.
Result NextCandidateUp(const FirstConstruct& plan, ptrdiff_t from, ptrdiff_t to, ptrdiff_t& start, ptrdiff_t& end) {
  if (Result r = ScanUp(plan.Scan, from, to, start); !r.Done()) return r;
  end = start;
  if (start < 0 || !plan.IsRun) return Success();
  return ExtendRunUp(plan.Class, end, to);
}

// The next candidate moving down from `from`, a leading run extended down;
// end is -1 when there is none.
Result NextCandidateDown(const FirstConstruct& plan, ptrdiff_t from, ptrdiff_t to, ptrdiff_t& start, ptrdiff_t& end) {
  if (Result r = ScanDown(plan.Scan, from, to, end); !r.Done()) return r;
  start = end;
  if (end < 0 || !plan.IsRun) return Success();
  return ExtendRunDown(plan.Class, start, to);
}

// The comparison after a candidate's first construct, from `end` on; a match
// from `start` is recorded as the occurrence found.
Result CompareCandidate(const MatchContext& m, const unsigned char* rest, ptrdiff_t start, ptrdiff_t& end, bool forward,
                        Comparison& result, ptrdiff_t& passable) {
  passable = 0;
  if (Result r = CompareRest(m, rest, end, forward, result, passable); !r.Done()) return r;
  if (result == Comparison::Matched) RecordOccurrence(start, end);
  return Success();
}

Result SearchForward(const MatchContext& m, const FirstConstruct& plan, ptrdiff_t from, ptrdiff_t to) {
  const unsigned char* const rest = SearchArea.SearchString + plan.RestOffset;
  for (ptrdiff_t candidate = from; candidate <= to;) {
    ptrdiff_t start;
    ptrdiff_t end;
    if (Result r = NextCandidateUp(plan, candidate, to, start, end); !r.Done()) return r;
    if (start < 0) return Success();
    const ptrdiff_t runEnd = end;
    Comparison result;
    ptrdiff_t passable;
    if (Result r = CompareCandidate(m, rest, start, end, true, result, passable); !r.Done()) return r;
    if (result != Comparison::Mismatch) return Success();
    // A candidate inside a leading run has the same run end, so the same
    // comparison after it: none of them can match.
    candidate = plan.IsRun ? runEnd + 1 : start + 1 + passable;
  }
  return Success();
}

Result SearchBackward(const MatchContext& m, const FirstConstruct& plan, ptrdiff_t from, ptrdiff_t to) {
  const unsigned char* const rest = SearchArea.SearchString + plan.RestOffset;
  for (ptrdiff_t candidate = from; candidate >= to;) {
    ptrdiff_t start;
    ptrdiff_t end;
    if (Result r = NextCandidateDown(plan, candidate, to, start, end); !r.Done()) return r;
    if (end < 0) return Success();
    Comparison result;
    ptrdiff_t passable;
    if (Result r = CompareCandidate(m, rest, start, end, false, result, passable); !r.Done()) return r;
    if (result == Comparison::Matched) return Success();
    candidate = start - 1;
  }
  return Success();
}

}  // namespace

Result FindOccurrence(SearchPlan& plan, int direction, ptrdiff_t firstCandidate, ptrdiff_t candidateLimit,
                      ptrdiff_t extentLimit) {
  Searching.SearchFound = false;
  if (SearchArea.SearchStringLength == 0) return Success();
  const bool forward = direction > 0;
  const ptrdiff_t last = TextSize() - 1;
  const MatchContext m{SearchArea.SearchString + SearchArea.SearchStringLength,
                       forward ? std::min(extentLimit, last) : last, ModeFlags.CtrlX == 0};
  const ptrdiff_t from = forward ? std::max<ptrdiff_t>(firstCandidate, 0) : std::min(firstCandidate, last);
  const ptrdiff_t to = forward ? std::min(candidateLimit, last) : std::max<ptrdiff_t>(candidateLimit, 0);
  const bool anyCandidate = forward ? from <= to : from >= to;
  if (plan.Read == nullptr) {
    if (!KeptFits(m)) {
      if (!anyCandidate && ReadAtFirstCandidate(m, SearchArea.SearchString)) {
        return SearchArea.SearchString[0] == ConstructCtrlN && SearchArea.SearchStringLength == 1 ? Fail(ISS)
                                                                                                  : Success();
      }
      if (Result r = ReadFirstConstruct(m, SearchArea.SearchString); !r.Done()) return r;
    }
    plan.Read = &Kept.Plan;
  }
  if (!anyCandidate) return Success();
  ForgetRunStretches();
  return forward ? SearchForward(m, *plan.Read, from, to) : SearchBackward(m, *plan.Read, from, to);
}

Result FindOccurrence(int direction, ptrdiff_t firstCandidate, ptrdiff_t candidateLimit, ptrdiff_t extentLimit) {
  SearchPlan plan;
  return FindOccurrence(plan, direction, firstCandidate, candidateLimit, extentLimit);
}
