// Finding one occurrence: the first construct is located by a scan over the
// candidates, then every further construct is compared at the next position,
// left to right, without backtracking. A run never gives characters back.
#include "search/matcher.h"

#include <algorithm>
#include <array>

#include "buffer/edit_buffer.h"
#include "core/dispatch.h"
#include "core/flags.h"
#include "errors/errors.h"
#include "input/input.h"
#include "search/constructs.h"
#include "search/scan.h"
#include "search/search_string.h"

int SearchDirection = 1;
ptrdiff_t MatchStart = 0;
ptrdiff_t MatchEnd = 0;
ptrdiff_t CandidateLimit = 0;
ptrdiff_t ExtentLimit = 0;
bool SearchFound = false;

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

struct FirstConstruct {
  CharSet Class;
  bool IsRun = false;
  const unsigned char* Rest = nullptr;  // the constructs after it
  ScanPlan Plan;
};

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

int ReadFirstConstruct(const MatchContext& m, const unsigned char* p, FirstConstruct& first) {
  Construct c;
  if (ReadConstruct(m, p, c) < 0) return -1;
  if (LeadingCodeTooHigh(m, p)) return Fail(ICE);
  first.Class = c.Class;
  first.IsRun = c.Reach == Extent::Run;
  first.Rest = c.Next;
  // After a single position, a stretch of ordinary bytes covers the positions
  // that follow it one each; the scan tests the last of them with the first.
  ptrdiff_t stretch = 0;
  if (!first.IsRun) {
    while (first.Rest + stretch != m.PatternEnd && !IsConstructMarker(first.Rest[stretch])) ++stretch;
  }
  const CharSet last = stretch > 0 ? OrdinaryByteClass(first.Rest[stretch - 1], m.CaseBlind) : CharSet{};
  PlanScan(first.Class, stretch > 0 ? &last : nullptr, stretch, first.Plan);
  return 0;
}

// Compares the constructs from p on, the first of them at end + 1; end ends
// on the last position covered. Past the limit a forward search is over, a
// backward one only fails at this candidate.
//
// When the first run is reached through single positions only, a later
// candidate up to `passable` positions on would start that run inside the
// same stretch, end it at the same place and meet the same mismatch after it.
int CompareRest(const MatchContext& m, const unsigned char* p, ptrdiff_t& end, bool forward, Comparison& result,
                ptrdiff_t& passable) {
  const std::array<unsigned char, 256>& fold = m.CaseBlind ? CaseBlindFold : ExactFold;
  result = Comparison::Mismatch;
  passable = 0;
  bool singlePositions = true;
  while (p != m.PatternEnd) {
    ++end;
    if (end > m.Limit) {
      if (forward) result = Comparison::SearchOver;
      return 0;
    }
    if (!IsConstructMarker(*p)) {
      if (fold[*p] != fold[CharAt(end)]) return 0;
      ++p;
      continue;
    }
    ConstructTest test;
    if (MatchConstruct(m, p, end, test) < 0) return -1;
    if (!test.Matched) return 0;
    if (singlePositions && test.Reach == Extent::Run) passable = test.Last - end;
    if (test.Reach != Extent::Single) singlePositions = false;
    end = test.Last;
    p = test.Next;
  }
  result = Comparison::Matched;
  return 0;
}

void RecordOccurrence(ptrdiff_t start, ptrdiff_t end) {
  MatchStart = start;
  MatchEnd = end;
  SearchFound = true;
  LastStringLength = static_cast<int32_t>(-(end - start + 1));
}

int SearchForward(const MatchContext& m, const FirstConstruct& first, ptrdiff_t from, ptrdiff_t to) {
  for (ptrdiff_t candidate = from; candidate <= to;) {
    const ptrdiff_t start = ScanForward(first.Plan, candidate, to);
    if (start < 0) return 0;
    ptrdiff_t end = start;
    if (first.IsRun) {
      while (end < to && first.Class.Has(CharAt(end + 1))) ++end;
    }
    const ptrdiff_t runEnd = end;
    Comparison result;
    ptrdiff_t passable = 0;
    if (CompareRest(m, first.Rest, end, true, result, passable) < 0) return -1;
    if (result == Comparison::SearchOver) return 0;
    if (result == Comparison::Matched) {
      RecordOccurrence(start, end);
      return 0;
    }
    if (AbortRequested()) return -1;
    // A candidate inside a leading run has the same run end, so the same
    // comparison after it: none of them can match.
    candidate = first.IsRun ? runEnd + 1 : start + 1 + passable;
  }
  return 0;
}

int SearchBackward(const MatchContext& m, const FirstConstruct& first, ptrdiff_t from, ptrdiff_t to) {
  for (ptrdiff_t candidate = from; candidate >= to;) {
    const ptrdiff_t found = ScanBackward(first.Plan, candidate, to);
    if (found < 0) return 0;
    ptrdiff_t start = found;
    if (first.IsRun) {
      while (start > to && first.Class.Has(CharAt(start - 1))) --start;
    }
    ptrdiff_t end = found;
    Comparison result;
    ptrdiff_t passable = 0;
    if (CompareRest(m, first.Rest, end, false, result, passable) < 0) return -1;
    if (result == Comparison::Matched) {
      RecordOccurrence(start, end);
      return 0;
    }
    if (AbortRequested()) return -1;
    candidate = start - 1;
  }
  return 0;
}

}  // namespace

int FindOccurrence(int direction, ptrdiff_t firstCandidate, ptrdiff_t candidateLimit, ptrdiff_t extentLimit) {
  SearchDirection = direction;
  CandidateLimit = candidateLimit;
  ExtentLimit = extentLimit;
  SearchFound = false;
  if (SearchStringLength == 0) return 0;
  const bool forward = direction > 0;
  const ptrdiff_t last = TextSize() - 1;
  const MatchContext m{SearchString + SearchStringLength, forward ? std::min(extentLimit, last) : last,
                       ModeFlags.CtrlX == 0};
  const ptrdiff_t from = forward ? std::max<ptrdiff_t>(firstCandidate, 0) : std::min(firstCandidate, last);
  const ptrdiff_t to = forward ? std::min(candidateLimit, last) : std::max<ptrdiff_t>(candidateLimit, 0);
  const bool anyCandidate = forward ? from <= to : from >= to;
  if (!anyCandidate && ReadAtFirstCandidate(m, SearchString)) {
    return SearchString[0] == ConstructCtrlN && SearchStringLength == 1 ? Fail(ISS) : 0;
  }
  FirstConstruct first;
  if (ReadFirstConstruct(m, SearchString, first) < 0) return -1;
  if (!anyCandidate) return 0;
  return forward ? SearchForward(m, first, from, to) : SearchBackward(m, first, from, to);
}
