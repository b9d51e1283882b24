// The buffer shown on the terminal: positions, lines, and the lines around
// the pointer that ES and EV ask for.
#pragma once

#include <cstddef>
#include <cstdint>

// Types text positions from .. to-1 of the edit buffer, on both sides of the gap.
void TypePositions(ptrdiff_t from, ptrdiff_t to);
struct TextPieceList;
// Types the pieces of a range of the edit buffer, the one before the gap first.
void TypePieces(const TextPieceList& pieces);
// Types the lines that nT types: after the pointer for n > 0, before it otherwise.
void TypeLines(int32_t n);
void ShowAroundPointer(int16_t v);
