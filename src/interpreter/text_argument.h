// The builder that turns a text argument of the command string into its bytes.
#pragma once

#include <cstddef>

#include "base/result.h"

// Locates the next text argument (FindTextArgument with ESC, or the at-sign
// delimiter) and builds it into area: caret notation, ^Q and ^R quoting, ^V
// and ^W case conversion, ^EQ and ^EU insertions; every other ^E pair is kept
// for the matcher. Never stores more than capacity bytes (STL instead). The
// cursor rests on the terminator; length is set only on success.
Result BuildTextArgument(unsigned char* area, std::size_t capacity, std::size_t& length);
