// The matcher: one occurrence of SearchString in the edit buffer, in a given
// direction and between given limits, and the state that describes it.
#pragma once

#include <cstddef>

#include "base/result.h"
#include "search/constructs.h"
#include "search/scan.h"
#include "search/search_state.h"

// The first construct of a search string, read and planned once.
struct FirstConstruct {
  CharSet Class;
  bool IsRun = false;
  ptrdiff_t RestOffset = 0;  // where the constructs after it begin in the string
  ScanPlan Scan;
};

// The plan of the first construct of SearchString for all the occurrences
// that one command looks for (its reading may wait for the first candidate,
// so it is read by the first search that gets that far). It stays good while
// SearchString and the case rule stay as they were when it was read.
struct SearchPlan {
  const FirstConstruct* Read = nullptr;
};

// Looks for one occurrence beginning at a candidate from firstCandidate on to
// candidateLimit. Found: SearchFound, MatchStart, MatchEnd and LastStringLength
// are set. None: SearchFound is cleared. Fails on a malformed construct or a
// bad register name, and (the driver reports it) when execution must stop. A backward
// search compares on past extentLimit, up to the end of the text. Neither the
// pointer nor the text change.
Result FindOccurrence(SearchPlan& plan, int direction, ptrdiff_t firstCandidate, ptrdiff_t candidateLimit,
                      ptrdiff_t extentLimit);
// The same for a single search of SearchString as it stands.
Result FindOccurrence(int direction, ptrdiff_t firstCandidate, ptrdiff_t candidateLimit, ptrdiff_t extentLimit);
