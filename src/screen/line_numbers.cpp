// The pointer's line and the number of lines, from the line ends the buffer
// keeps while the window is on and from the last known line: a count covers
// only the text between the pointer and the nearest known point.
#include "buffer/edit_buffer.h"
#include "screen/screen_state.h"

namespace {

int64_t LineEndsBetween(ptrdiff_t from, ptrdiff_t to) {
  const TextPieceList pieces = TextPieces(from, to);
  int64_t count = 0;
  for (const auto piece : {pieces.Before, pieces.After})
    count += CountLineEnds(piece.data(), piece.data() + piece.size());
  return count;
}

// The line ends before the pointer, counted from the start, from the known
// position or back from the end, whichever lies nearest.
int64_t LineEndsBeforePointer() {
  const ptrdiff_t dot = Dot();
  const ptrdiff_t known = Screen.KnownPosition;
  const ptrdiff_t fromKnown = dot > known ? dot - known : known - dot;
  const ptrdiff_t toEnd = TextSize() - dot;
  if (fromKnown <= dot && fromKnown <= toEnd) {
    return dot > known ? Screen.KnownLineEnds + LineEndsBetween(known, dot)
                       : Screen.KnownLineEnds - LineEndsBetween(dot, known);
  }
  if (dot <= toEnd) return LineEndsBetween(0, dot);
  return EditBuffer.LineEnds - LineEndsBetween(dot, TextSize());
}

}  // namespace

int64_t PointerLine() {
  const int64_t before = LineEndsBeforePointer();
  Screen.KnownPosition = Dot();
  Screen.KnownLineEnds = before;
  return before + 1;
}

int64_t LineTotal() { return EditBuffer.LineEnds + 1; }
