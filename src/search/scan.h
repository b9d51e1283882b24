// Locating the first construct of the search string: the scan over the
// candidate positions, on both sides of the gap, for a character of its class
// that also passes the prefilter on the ordinary bytes after it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "search/constructs.h"
#include "search/probe_scan.h"

struct ScanPlan {
  enum class Method { NoChar, AnyChar, OneByte, Probed, Table } How = Method::Table;
  CharSet First;                             // the class of the first construct
  unsigned char OnlyByte = 0;                // OneByte
  ProbeSet Probes;                           // Probed
  bool FirstTested = false;                  // Probed: the first test is that of First
  std::array<unsigned char, 256> Members{};  // Table: 1 for each member of First
};

// Chooses how a forward scan looks for a member of the class `first`. The
// `length` bytes at `following` are ordinary bytes of the search string
// that the positions 1 .. length after a candidate must match (under the
// case rule): the prefilter tests the first position, when its class has
// one or two bytes, and the rarest of those bytes, three positions in all.
void PlanScan(const CharSet& first, const unsigned char* following, ptrdiff_t length, bool caseBlind, ScanPlan& plan);
// The first position from .. to (inclusive, from <= to) holding a member that
// passes the prefilter, or -1: no candidate before it can match. A position
// the prefilter tests beyond the end of the text passes.
ptrdiff_t ScanForward(const ScanPlan& plan, ptrdiff_t from, ptrdiff_t to);
// The first position moving down from .. to (from >= to) holding a member, or -1.
ptrdiff_t ScanBackward(const ScanPlan& plan, ptrdiff_t from, ptrdiff_t to);
