// A long search asks whether execution must stop (a ^C, handled as the
// driver handles it after every command) every few hundred comparisons, on
// every path: the scan, the runs, the comparison at each candidate and the
// repetition over the count. Between those questions it only counts, so the
// question costs next to nothing however often it falls due.
#pragma once

#include <cstddef>

#include "base/interrupt.h"
#include "search/search_state.h"

// Counts `comparisons` more; true when a poll falls due and finds that
// execution must stop, in which case the search returns a failure whose
// message, XAB, the driver gives after the command.
inline bool SearchMustStop(ptrdiff_t comparisons) {
  Searching.ComparisonsUntilPoll -= comparisons;
  if (Searching.ComparisonsUntilPoll > 0) return false;
  Searching.ComparisonsUntilPoll = ComparisonsBetweenPolls;
  return AbortRequested();
}
