// The searches' state: the occurrence the last search found, and the count
// of comparisons until a running search next asks whether it must stop.
#pragma once

#include <cstddef>

constexpr ptrdiff_t ComparisonsBetweenPolls = 256;

struct SearchState {
  ptrdiff_t MatchStart = 0;  // first position of the occurrence
  ptrdiff_t MatchEnd = 0;    // last position of the occurrence (inclusive)
  bool SearchFound = false;
  ptrdiff_t ComparisonsUntilPoll = ComparisonsBetweenPolls;
};

extern SearchState Searching;
