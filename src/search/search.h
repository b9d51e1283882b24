// The machinery that every search command shares: taking the search string,
// the replacement and the count, running the search of its kind, placing the
// pointer and reporting the outcome.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/result.h"

enum class SearchKind {
  InPage,           // S, FS, FD: the search fails at the end of the page
  DeleteThrough,    // FK: the text from the pointer through the occurrence goes
  WritingPages,     // N, FN: each page passed is written to the output
  ReadingPages,     // _, F_: pages passed are dropped, refused while output is open
  DiscardingPages,  // E_: pages passed are dropped
  Bounded,          // FB, FC, ::S, ::FS: one occurrence within a range or lines
};

struct CommandText {
  const unsigned char* Start;
  std::size_t Length;
};

// The common body of the search commands: search string, replacement (when
// replacement is not null), count, search, outcome and verification.
Result ExecuteSearch(SearchKind kind, CommandText* replacement);
// Repeats FindOccurrence for the count n (not 0) and places the pointer.
Result RunSearch(SearchKind kind, int32_t n);
// One occurrence between m (MArg, with CommaFlag) and n, or over n lines.
Result RunBoundedSearch(int32_t n, bool replacing);
// ExecuteSearch, then the occurrence is replaced by the replacement text.
Result SearchAndReplace(SearchKind kind);
// Moves a forward page-crossing search on to the next page of the input;
// anotherPage tells whether a page to search was read.
Result AdvanceSearchPage(SearchKind kind, bool& anotherPage);
// Passes over the search argument (and the replacement) as ExecuteSearch
// locates them, without building anything.
Result PassOverSearchArguments(bool replacing);
