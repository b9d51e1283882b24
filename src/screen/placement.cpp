// The window's place in the text: its first row follows the changes before
// it, and when the pointer leaves the window the window re-centres on the
// pointer or, with hold, moves by whole windows.
#include <algorithm>
#include <climits>

#include "buffer/edit_buffer.h"
#include "host/host.h"
#include "screen/screen_state.h"

namespace {

// The farthest back a line's start is looked for, and so the most text laid
// out to find where a row of a long line begins.
constexpr ptrdiff_t LineReach = ptrdiff_t{1} << 16;

bool IsLineEnd(unsigned char c) { return c == '\n' || c == '\v' || c == '\f'; }

// The text that fills `rows` rows at most: four bytes a column, a line end
// and a CR a row.
ptrdiff_t TextForRows(int rows) { return ptrdiff_t{rows} * (4 * ptrdiff_t{Screen.Columns} + 2) + 8; }

// Lays out at most `rows` rows of the text from `from` to `to` with the
// pointer drawn at `pointer`; `wholeLines` leaves out the row after a last
// line end, which belongs to the next line.
LayoutResult LayOutText(ptrdiff_t from, ptrdiff_t to, int rows, ptrdiff_t pointer, bool wholeLines = false) {
  const TextPieceList pieces = TextPieces(from, to);
  LayoutRequest request;
  request.Before = pieces.Before;
  request.After = pieces.After;
  request.First = from;
  request.ReachesEnd = to == TextSize() && !wholeLines;
  request.Pointer = pointer;
  request.Width = Screen.Columns;
  request.SeeAll = Screen.SeeAll != 0;
  request.Utf8 = HostCharsetIsUtf8();
  request.MostRows = rows;
  return LayOut(request);
}

// The window's rows from `top`.
LayoutResult WindowFrom(ptrdiff_t top) {
  return LayOutText(top, std::min<ptrdiff_t>(TextSize(), top + TextForRows(WindowRows())), WindowRows(), Dot());
}

// The rows of the line that holds p up to the row that holds p, and which
// of them that is.
LayoutResult RowsUpTo(ptrdiff_t p) {
  return LayOutText(LineStart(p), std::min<ptrdiff_t>(TextSize(), p + 8), INT_MAX, p);
}

// The start of the row `count` rows above the row that holds p.
ptrdiff_t RowStartAbove(ptrdiff_t p, int count) {
  const LayoutResult own = RowsUpTo(p);
  if (own.PointerRow < 0) return LineStart(p);
  if (own.PointerRow >= count) return own.Rows[static_cast<std::size_t>(own.PointerRow - count)].Start;
  std::size_t need = static_cast<std::size_t>(count - own.PointerRow);
  ptrdiff_t start = own.Rows.front().Start;
  while (start > 0) {
    const ptrdiff_t before = LineStart(start - 1);
    const LayoutResult line = LayOutText(before, start, INT_MAX, -1, true);
    if (line.Rows.size() >= need) return line.Rows[line.Rows.size() - need].Start;
    need -= line.Rows.size();
    start = before;
  }
  return 0;
}

bool PointerShows() { return WindowFrom(Screen.Top).PointerRow >= 0; }

// Moves the window by whole windows towards the pointer, twice at most;
// false when the pointer is still not on it.
bool MoveByWindows() {
  for (int move = 0; move < 2; ++move) {
    if (Dot() >= Screen.Top) {
      const LayoutResult rows = WindowFrom(Screen.Top);
      if (rows.Rows.empty()) return false;
      Screen.Top = rows.Rows.back().End;
    } else {
      Screen.Top = RowStartAbove(Screen.Top, WindowRows());
    }
    if (PointerShows()) return true;
  }
  return false;
}

}  // namespace

ptrdiff_t LineStart(ptrdiff_t p) {
  const ptrdiff_t farthest = std::max<ptrdiff_t>(0, p - LineReach);
  for (ptrdiff_t q = p - 1; q >= farthest; --q) {
    if (IsLineEnd(CharAt(q))) return q + 1;
  }
  return farthest;
}

void FollowTextChanges() {
  const ptrdiff_t from = EditBuffer.ChangedFrom;
  const ptrdiff_t unchanged = EditBuffer.UnchangedEnd;
  const ptrdiff_t size = TextSize();
  if (Screen.KnownPosition > from) {
    const ptrdiff_t after = Screen.LastSize - Screen.KnownPosition;
    const bool kept = after <= unchanged;
    Screen.KnownPosition = kept ? size - after : 0;
    Screen.KnownLineEnds = kept ? EditBuffer.LineEnds - (Screen.LastLineEnds - Screen.KnownLineEnds) : 0;
  }
  if (Screen.Top > from) {
    const ptrdiff_t after = Screen.LastSize - Screen.Top;
    Screen.Top = after <= unchanged ? size - after : std::min(from, size);
    const LayoutResult rows = RowsUpTo(Screen.Top);
    if (rows.PointerRow >= 0) Screen.Top = rows.Rows[static_cast<std::size_t>(rows.PointerRow)].Start;
  }
  Screen.LastSize = size;
  Screen.LastLineEnds = EditBuffer.LineEnds;
  EditBuffer.ChangedFrom = EditBuffer.UnchangedEnd = PTRDIFF_MAX;
}

void PlaceWindow() {
  const bool changed = EditBuffer.ChangedFrom != PTRDIFF_MAX;
  FollowTextChanges();
  Screen.Top = std::clamp<ptrdiff_t>(Screen.Top, 0, TextSize());
  if (Screen.TopKeptFor == Dot() && !changed) return;
  Screen.TopKeptFor = -1;
  if (PointerShows()) return;
  if (Screen.Hold != 0 && MoveByWindows()) return;
  Screen.Top = RowStartAbove(Dot(), WindowRows() / 2);
}

std::vector<ScreenRow> WantedRows() {
  LayoutResult window = WindowFrom(Screen.Top);
  std::vector<ScreenRow> rows;
  rows.reserve(static_cast<std::size_t>(WindowRows()) + 1);
  for (LaidOutRow& row : window.Rows) rows.push_back(std::move(row.Row));
  rows.resize(static_cast<std::size_t>(WindowRows()));
  rows.push_back(StatusRow());
  return rows;
}
