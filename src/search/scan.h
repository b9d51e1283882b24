// Locating the first construct of the search string: the scan over the
// candidate positions, on both sides of the gap, for a character of its class,
// and, when ordinary bytes follow it, together with the last of them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "search/constructs.h"

// A class of one or two bytes tested eight bytes at a time: a byte b belongs
// when (b | Or) equals the byte of WantA, or, with Two, b equals that of WantB.
struct ByteMatcher {
  uint64_t Or = 0;
  uint64_t WantA = 0;
  uint64_t WantB = 0;
  bool Two = false;
};

struct ScanPlan {
  enum class Method { NoChar, AnyChar, OneByte, Bytes, Table } How = Method::Table;
  CharSet First;           // the class of the first construct
  ByteMatcher FirstBytes;  // OneByte, Bytes
  unsigned char OnlyByte = 0;
  bool HasPair = false;    // OneByte, Bytes: position + PairOffset must hold a member of Second
  ptrdiff_t PairOffset = 0;
  CharSet Second;
  ByteMatcher SecondBytes;
  std::array<unsigned char, 256> Members{};  // Table: 1 for each member of First
};

// Chooses how a forward scan looks for a member of the class; `second`, when
// not null, is the class that the position `offset` after a candidate must
// match too.
void PlanScan(const CharSet& first, const CharSet* second, ptrdiff_t offset, ScanPlan& plan);
// A position from .. to (inclusive, from <= to) holding a member, before which
// no candidate matches, or -1. With a pair the partner position is tested
// only where it lies in the same piece of text as the candidate.
ptrdiff_t ScanForward(const ScanPlan& plan, ptrdiff_t from, ptrdiff_t to);
// The first position moving down from .. to (from >= to) holding a member, or -1.
ptrdiff_t ScanBackward(const ScanPlan& plan, ptrdiff_t from, ptrdiff_t to);
