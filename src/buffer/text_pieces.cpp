// The ranges of the text as the storage holds them: up to the gap and after
// it, so that readers neither move the gap nor copy the text.
#include <algorithm>

#include "buffer/edit_buffer.h"

TextPieceList TextPieces(ptrdiff_t from, ptrdiff_t to) {
  const unsigned char* block = EditBuffer.Block;
  const ptrdiff_t dot = EditBuffer.GapStart;
  const ptrdiff_t beforeEnd = std::min(to, dot);
  const ptrdiff_t afterStart = std::max(from, dot);
  TextPieceList pieces;
  if (from < beforeEnd) pieces.Before = {block + from, static_cast<std::size_t>(beforeEnd - from)};
  if (afterStart < to) pieces.After = {block + PositionOffset(afterStart), static_cast<std::size_t>(to - afterStart)};
  return pieces;
}

namespace {

// The text position of the character at storage offset `offset`.
ptrdiff_t OffsetPosition(ptrdiff_t offset) { return offset < EditBuffer.GapStart ? offset : offset - GapSize(); }

}  // namespace

TextPieceList RangePieces() {
  return TextPieces(OffsetPosition(EditBuffer.RangeStart), OffsetPosition(EditBuffer.RangeEnd) + 1);
}
