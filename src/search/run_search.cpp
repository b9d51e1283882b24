// The search proper: the count is searched occurrence by occurrence, forward
// from the pointer or backward from just before it, and only then is the
// pointer placed (or, for FK, the text through the occurrence deleted).
// Bounded searches look for one occurrence within a range or some lines.
#include <algorithm>
#include <cstring>

#include "base/mode_flags.h"
#include "buffer/edit_buffer.h"
#include "core/buffer_arguments.h"
#include "core/dispatch.h"
#include "core/expression.h"
#include "errors/errors.h"
#include "search/interrupt_poll.h"
#include "search/matcher.h"
#include "search/search.h"

namespace {

void PlacePointer(ptrdiff_t position) { MoveGap(position - Dot()); }

bool CrossesPages(SearchKind kind) {
  return kind == SearchKind::WritingPages || kind == SearchKind::ReadingPages || kind == SearchKind::DiscardingPages;
}

// Forward the text from the pointer through the occurrence goes; backward the
// occurrence and the text up to the pointer, also past it when the occurrence
// reaches that far. The pointer ends where the deleted text began.
void DeleteThroughOccurrence() {
  const ptrdiff_t low = std::min<ptrdiff_t>(Dot(), Searching.MatchStart);
  const ptrdiff_t high = std::max<ptrdiff_t>(Dot(), Searching.MatchEnd + 1);
  PlacePointer(low);
  DeleteAfterPointer(high - low);
}

// One plan serves every occurrence of the count, on every page. Each round
// of the repetition counts as a comparison, so that a count of occurrences
// found at once, or of empty pages, still stops when asked.
Result SearchForwardFor(SearchKind kind, int32_t n) {
  SearchPlan plan;
  ptrdiff_t candidate = Dot();
  while (n > 0) {
    if (SearchMustStop(1)) return Failure();
    const ptrdiff_t last = TextSize() - 1;
    if (Result r = FindOccurrence(plan, 1, candidate, last, last); !r.Done()) return r;
    if (Searching.SearchFound) {
      --n;
      candidate = EdBit(EdOverlappingSearch) ? Searching.MatchStart + 1 : Searching.MatchEnd + 1;
      continue;
    }
    if (!CrossesPages(kind)) return Success();
    bool anotherPage = false;
    if (Result r = AdvanceSearchPage(kind, anotherPage); !r.Done()) return r;
    if (!anotherPage) return Success();
    candidate = 0;
  }
  return Success();
}

// Backward occurrences may overlap; a backward search never leaves its page.
Result SearchBackwardFor(SearchKind kind, int32_t n) {
  const ptrdiff_t dot = Dot();
  ptrdiff_t candidate = dot - 1;
  SearchPlan plan;
  while (n < 0) {
    if (SearchMustStop(1)) return Failure();
    if (Result r = FindOccurrence(plan, -1, candidate, 0, dot - 1); !r.Done()) return r;
    if (!Searching.SearchFound) return CrossesPages(kind) ? Fail(NYI) : Success();
    ++n;
    candidate = Searching.MatchStart - 1;
  }
  return Success();
}

// ComputeRange for m != n; an empty range is only checked to lie in 0..Z.
Result CheckRange(int32_t m, int32_t n) {
  Core.MArg = m;
  Core.NumArg = n;
  if (m != n) return ComputeRange();
  if (m < 0) return Fail(NCA);
  return n > TextSize() ? FailWithString(POP, EditBuffer.RangeCommandName) : Success();
}

// The range runs forward when m < n; an occurrence must begin inside it but
// may run on to the end of the text.
Result SearchRange(int32_t m, int32_t n, bool replacing) {
  std::strcpy(EditBuffer.RangeCommandName, replacing ? "m,nFC" : "m,nFB");
  if (Result r = CheckRange(m, n); !r.Done()) return r;
  const ptrdiff_t low = std::min(m, n);
  const ptrdiff_t high = std::max(m, n);
  const ptrdiff_t last = TextSize() - 1;
  return m < n ? FindOccurrence(1, low, high - 1, last) : FindOccurrence(-1, high - 1, low, last);
}

Result SearchLines(int32_t n) {
  const ptrdiff_t dot = Dot();
  const ptrdiff_t reach = dot + LineOffset(n);
  if (n > 0) return FindOccurrence(1, dot, reach - 1, TextSize() - 1);
  return FindOccurrence(-1, dot - 1, reach, dot - 1);
}

}  // namespace

Result RunSearch(SearchKind kind, int32_t n) {
  if (Result r = n > 0 ? SearchForwardFor(kind, n) : SearchBackwardFor(kind, n); !r.Done()) return r;
  if (!Searching.SearchFound) {
    if (!EdBit(EdKeepPointerOnFailure)) PlacePointer(0);
  } else if (kind == SearchKind::DeleteThrough) {
    DeleteThroughOccurrence();
  } else {
    PlacePointer(Searching.MatchEnd + 1);
  }
  return Success();
}

Result RunBoundedSearch(int32_t n, bool replacing) {
  const bool rangeForm = Core.ModifierFlags & CommaFlag;
  if (Result r = rangeForm ? SearchRange(Core.MArg, n, replacing) : SearchLines(n); !r.Done()) return r;
  if (Searching.SearchFound) PlacePointer(Searching.MatchEnd + 1);
  return Success();
}
