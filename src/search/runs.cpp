// The stretch a run construct last covered is kept under the construct's
// distance from the end of the pattern, which is below the size of the
// search string; a search number tells which entries belong to this search.
#include "search/runs.h"

#include <algorithm>
#include <cstdint>

#include "base/search_string.h"
#include "buffer/edit_buffer.h"
#include "search/interrupt_poll.h"

namespace {

// Every position From .. To is a member; To is the limit or the next is not.
struct Stretch {
  uint64_t Search = 0;
  ptrdiff_t From = 0;
  ptrdiff_t To = 0;
};

Stretch Stretches[SearchStringSize];
uint64_t CurrentSearch = 1;

}  // namespace

Result ExtendRunUp(const CharSet& set, ptrdiff_t& last, ptrdiff_t limit) {
  for (;;) {
    const ptrdiff_t from = last;
    const ptrdiff_t stop = std::min(limit, from + ComparisonsBetweenPolls);
    while (last < stop && set.Has(CharAt(last + 1))) ++last;
    if (SearchMustStop(last - from + 1)) return Failure();
    if (last < stop || stop == limit) return Success();
  }
}

Result ExtendRunDown(const CharSet& set, ptrdiff_t& first, ptrdiff_t limit) {
  for (;;) {
    const ptrdiff_t from = first;
    const ptrdiff_t stop = std::max(limit, from - ComparisonsBetweenPolls);
    while (first > stop && set.Has(CharAt(first - 1))) --first;
    if (SearchMustStop(from - first + 1)) return Failure();
    if (first > stop || stop == limit) return Success();
  }
}

void ForgetRunStretches() { ++CurrentSearch; }

uint64_t CurrentSearchNumber() { return CurrentSearch; }

// A run that begins below the known stretch and reaches it goes on to its end.
Result ReachOfRun(const MatchContext& m, const unsigned char* construct, const CharSet& set, ptrdiff_t& last) {
  const ptrdiff_t key = m.PatternEnd - construct;
  if (key <= 0 || key >= static_cast<ptrdiff_t>(SearchStringSize)) return ExtendRunUp(set, last, m.Limit);
  Stretch& known = Stretches[key];
  const ptrdiff_t from = last;
  const bool current = known.Search == CurrentSearch;
  if (current && known.From <= from && from <= known.To) {
    last = known.To;
    return Success();
  }
  const bool below = current && from < known.From;
  if (Result r = ExtendRunUp(set, last, below ? known.From - 1 : m.Limit); !r.Done()) return r;
  if (below && last == known.From - 1) last = known.To;
  known = {CurrentSearch, from, last};
  return Success();
}
