// The arguments that name places in the buffer: a move by n, the m,n range
// and the count that allows a lone minus.
#pragma once

#include <cstdint>

#include "base/result.h"

// C, R and J: moves by n with the colon and POP rules.
Result MovePointer(int32_t n);
// Checks the m,n pair (MArg, NumArg), puts it in order and sets RangeStart and
// RangeEnd; NCA for m < 0, POP with RangeCommandName for n < 0 or n > Z.
Result ComputeRange();
// A current level holding only the operator "-" becomes the number -1.
void ResolveLoneMinus();
// The count of a command that allows the lone minus: `absent` when the
// current level is empty, else the number popped, "-" alone counting as -1.
Result PopCount(int32_t absent, int32_t& n);
