// Runs (^EM, ^ES): how far the members of a class reach from a member, with
// the poll for a ^C on the way. Runs after the first construct remember the
// stretch they covered during one search, so that later candidates that
// begin the run inside it reach its end at once instead of passing over it
// again: each run then costs its length once, however many candidates see it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/result.h"
#include "search/constructs.h"

// Moves `last` up over the members that follow it, never past `limit`;
// fails (the driver reports it) when execution must stop.
Result ExtendRunUp(const CharSet& set, ptrdiff_t& last, ptrdiff_t limit);
// Moves `first` down over the members that precede it, never below `limit`.
Result ExtendRunDown(const CharSet& set, ptrdiff_t& first, ptrdiff_t limit);
// Starts a search: no stretch is known.
void ForgetRunStretches();
// The number of the current search, which ForgetRunStretches advances; what
// is remembered under an older number is forgotten.
uint64_t CurrentSearchNumber();
// The run of the construct at `construct`, of class `set`, from `last` (a
// member) up to the context's limit; `last` ends on its last position.
Result ReachOfRun(const MatchContext& context, const unsigned char* construct, const CharSet& set, ptrdiff_t& last);
