// The edit-buffer forms of typing: positions and lines across the gap, and
// the lines around the pointer with the marker between them.
#include "buffer/show.h"

#include <algorithm>

#include "buffer/edit_buffer.h"
#include "terminal/terminal.h"

void TypePositions(ptrdiff_t from, ptrdiff_t to) {
  from = std::max<ptrdiff_t>(from, 0);
  to = std::min<ptrdiff_t>(to, TextSize());
  if (from < to) TypePieces(TextPieces(from, to));
}

void TypePieces(const TextPieceList& pieces) {
  TypeText(pieces.Before.data(), pieces.Before.data() + pieces.Before.size());
  TypeText(pieces.After.data(), pieces.After.data() + pieces.After.size());
}

void TypeLines(int32_t n) {
  const ptrdiff_t dot = Dot();
  if (n > 0) {
    TypePositions(dot, dot + LineOffset(n));
  } else {
    TypePositions(dot + LineOffset(n), dot);
  }
}

void ShowAroundPointer(int16_t v) {
  if (v == 0) return;
  int32_t lines = 1;
  int marker = 0;
  if (v != -1) {
    marker = v & 255;
    lines = static_cast<uint16_t>(v) >> 8;
    if (lines == 0) lines = 1;
  }
  TypeLines(1 - lines);
  if (marker >= 32) {
    ZOutByte(static_cast<unsigned char>(marker));
  } else if (marker > 0) {
    ZOutByte('\n');
  }
  TypeLines(lines);
}
