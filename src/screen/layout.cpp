// Text into rows: a tab to the next multiple of 8, LF, VT and FF end a line
// (a CR before LF does not show), other control characters and bytes that are
// no character in the editor's notation, UTF-8 characters at their display
// width, and a line wider than the row wrapping onto the next rows.
#include "screen/layout.h"

#include <algorithm>

#include "host/host.h"
#include "terminal/terminal.h"

namespace {

constexpr int TabStop = 8;

// The bytes of the two pieces as one run, read by index.
class PieceReader {
 public:
  explicit PieceReader(const LayoutRequest& request) : before_(request.Before), after_(request.After) {}
  std::size_t Size() const { return before_.size() + after_.size(); }
  // The byte at index i, or -1 past the end.
  int At(std::size_t i) const {
    if (i < before_.size()) return before_[i];
    i -= before_.size();
    return i < after_.size() ? after_[i] : -1;
  }

 private:
  std::span<const unsigned char> before_;
  std::span<const unsigned char> after_;
};

enum class GlyphKind { Text, Tab, LineEnd, Hidden, Notation };

// One character of the text: how many bytes it takes and how it shows.
struct Glyph {
  GlyphKind Kind = GlyphKind::Text;
  std::size_t Length = 1;
  int Width = 1;
  char32_t Character = 0;
};

bool IsLineEnd(int c) { return c == '\n' || c == '\v' || c == '\f'; }

// The length of the UTF-8 sequence that begins with `lead`, 0 for a byte
// that begins none.
std::size_t SequenceLength(int lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// The character of a well-formed sequence of `length` bytes at index i that
// ends before index `limit`, or 0 when the bytes form none (an overlong
// form, a surrogate, past U+10FFFF, a C1 control).
char32_t DecodeSequence(const PieceReader& text, std::size_t i, std::size_t length, std::size_t limit) {
  if (length == 0 || i + length > limit) return 0;
  char32_t character = static_cast<char32_t>(text.At(i)) & (0x7Fu >> length);
  for (std::size_t k = 1; k < length; ++k) {
    const int next = text.At(i + k);
    if (next < 0x80 || next > 0xBF) return 0;
    character = (character << 6) | static_cast<char32_t>(next & 0x3F);
  }
  constexpr char32_t Smallest[] = {0, 0, 0xA0, 0x800, 0x10000};
  if (character < Smallest[length] || character > 0x10FFFF) return 0;
  if (character >= 0xD800 && character <= 0xDFFF) return 0;
  return character;
}

// The character that begins at index i; a sequence may not run past index
// `limit` (the pointer or the end of the text).
Glyph ReadGlyph(const PieceReader& text, std::size_t i, std::size_t limit, const LayoutRequest& request) {
  const int c = text.At(i);
  Glyph glyph;
  glyph.Character = static_cast<char32_t>(c);
  if (request.SeeAll && c < 32) {
    glyph.Kind = IsLineEnd(c) ? GlyphKind::LineEnd : GlyphKind::Notation;
  } else if (IsLineEnd(c)) {
    glyph.Kind = GlyphKind::LineEnd;
  } else if (c == '\t') {
    glyph.Kind = GlyphKind::Tab;
  } else if (c == '\r' && text.At(i + 1) == '\n') {
    glyph.Kind = GlyphKind::Hidden;
  } else if (c < 32 || c == 127) {
    glyph.Kind = GlyphKind::Notation;
  } else if (c >= 128) {
    const std::size_t length = request.Utf8 ? SequenceLength(c) : 0;
    const char32_t character = DecodeSequence(text, i, length, limit);
    if (character == 0) {
      glyph.Kind = GlyphKind::Notation;
    } else {
      glyph.Length = length;
      glyph.Character = character;
      glyph.Width = HostCharacterWidth(character);
    }
  }
  return glyph;
}

// Builds the rows one cell at a time.
class RowBuilder {
 public:
  RowBuilder(const LayoutRequest& request, LayoutResult& result)
      : request_(request), result_(result), start_(request.First) {}

  bool Full() const { return static_cast<int>(result_.Rows.size()) >= request_.MostRows; }
  int Column() const { return column_; }
  // True when the row under way shows nothing and begins at `end`.
  bool Untouched(ptrdiff_t end) const { return row_.Cells.empty() && start_ == end; }

  // Places a cell of `width` columns, on the next row when it does not fit
  // on this one; false when no row is left for it. `position` is the text
  // position of the character it shows.
  // A character of the text, unlike the cells of a notation or a tab, takes
  // the combining marks after it.
  bool Place(ScreenCell cell, ptrdiff_t position, bool character = false) {
    if (column_ + cell.Width > request_.Width && !Break(position)) return false;
    if (cell.Reverse) result_.PointerRow = static_cast<int>(result_.Rows.size());
    column_ += cell.Width;
    row_.Cells.push_back(cell);
    combinable_ = character;
    return true;
  }
  // Adds a combining mark to the character before it; false when there is
  // none on the row or no room in its cell.
  bool Combine(const PieceReader& text, std::size_t i, std::size_t length) {
    if (!combinable_ || row_.Cells.empty()) return false;
    ScreenCell& last = row_.Cells.back();
    if (last.Length + length > last.Bytes.size()) return false;
    for (std::size_t k = 0; k < length; ++k) last.Bytes[last.Length++] = static_cast<unsigned char>(text.At(i + k));
    return true;
  }
  // Ends the row before `position`; false when no row is left.
  bool Break(ptrdiff_t position) {
    Finish(position);
    return !Full();
  }
  void Finish(ptrdiff_t end) {
    result_.Rows.push_back({start_, end, std::move(row_)});
    row_ = ScreenRow{};
    start_ = end;
    column_ = 0;
    combinable_ = false;
  }

 private:
  const LayoutRequest& request_;
  LayoutResult& result_;
  ScreenRow row_;
  ptrdiff_t start_;
  int column_ = 0;
  bool combinable_ = false;
};

ScreenCell ByteCell(unsigned char byte, bool reverse) {
  ScreenCell cell;
  cell.Bytes[0] = byte;
  cell.Length = 1;
  cell.Reverse = reverse;
  return cell;
}

// Places the editor's notation of each byte of the character, one column
// for each of its characters.
bool PlaceNotation(RowBuilder& rows, const PieceReader& text, std::size_t i, std::size_t length, ptrdiff_t position,
                   bool reverse) {
  for (std::size_t k = 0; k < length; ++k) {
    unsigned char form[VisibleFormSize];
    const std::size_t count = VisibleForm(static_cast<unsigned char>(text.At(i + k)), form);
    for (std::size_t f = 0; f < count; ++f) {
      if (!rows.Place(ByteCell(form[f], reverse), position)) return false;
    }
  }
  return true;
}

bool PlaceTab(RowBuilder& rows, int width, ptrdiff_t position, bool reverse) {
  if (rows.Column() >= width && !rows.Break(position)) return false;
  const int spaces = std::min(TabStop - rows.Column() % TabStop, width - rows.Column());
  for (int k = 0; k < spaces; ++k) {
    if (!rows.Place(ByteCell(' ', reverse), position)) return false;
  }
  return true;
}

bool PlaceCharacter(RowBuilder& rows, const PieceReader& text, std::size_t i, const Glyph& glyph, ptrdiff_t position,
                    bool reverse, int width) {
  if (glyph.Width == 0 && rows.Combine(text, i, glyph.Length)) return true;
  if (glyph.Width == 0 || glyph.Width > width) return PlaceNotation(rows, text, i, glyph.Length, position, reverse);
  ScreenCell cell;
  for (std::size_t k = 0; k < glyph.Length; ++k) cell.Bytes[k] = static_cast<unsigned char>(text.At(i + k));
  cell.Length = static_cast<uint8_t>(glyph.Length);
  cell.Width = static_cast<uint8_t>(glyph.Width);
  cell.Reverse = reverse;
  return rows.Place(cell, position, true);
}

// Places one character; false when the rows are full.
bool PlaceGlyph(RowBuilder& rows, const PieceReader& text, std::size_t i, const Glyph& glyph,
                const LayoutRequest& request) {
  const ptrdiff_t position = request.First + static_cast<ptrdiff_t>(i);
  const bool reverse = position == request.Pointer;
  switch (glyph.Kind) {
    case GlyphKind::Tab: return PlaceTab(rows, request.Width, position, reverse);
    case GlyphKind::Notation: return PlaceNotation(rows, text, i, 1, position, reverse);
    case GlyphKind::Text: return PlaceCharacter(rows, text, i, glyph, position, reverse, request.Width);
    case GlyphKind::Hidden:
    case GlyphKind::LineEnd: break;
  }
  if (request.SeeAll && glyph.Kind == GlyphKind::LineEnd && !PlaceNotation(rows, text, i, 1, position, reverse)) {
    return false;
  }
  if (reverse && !request.SeeAll && !rows.Place(ByteCell(' ', true), position)) return false;
  return glyph.Kind == GlyphKind::Hidden || rows.Break(position + 1);
}

// The end of the text: the pointer there, and the row it is on.
void FinishText(RowBuilder& rows, ptrdiff_t end, const LayoutRequest& request) {
  if (request.ReachesEnd && request.Pointer == end && !rows.Place(ByteCell(' ', true), end)) return;
  if (!rows.Untouched(end) || request.ReachesEnd) rows.Finish(end);
}

}  // namespace

LayoutResult LayOut(const LayoutRequest& request) {
  LayoutResult result;
  if (request.MostRows <= 0 || request.Width <= 0) return result;
  const PieceReader text(request);
  RowBuilder rows(request, result);
  std::size_t i = 0;
  const std::size_t pointer =
      request.Pointer > request.First ? static_cast<std::size_t>(request.Pointer - request.First) : text.Size();
  while (!rows.Full()) {
    if (i >= text.Size()) {
      FinishText(rows, request.First + static_cast<ptrdiff_t>(i), request);
      break;
    }
    const std::size_t limit = i < pointer ? std::min(pointer, text.Size()) : text.Size();
    const Glyph glyph = ReadGlyph(text, i, limit, request);
    if (!PlaceGlyph(rows, text, i, glyph, request)) break;
    i += glyph.Length;
  }
  return result;
}

ScreenRow LabelRow(std::span<const unsigned char> text, int width, bool utf8, unsigned char fill) {
  LayoutRequest request;
  request.Before = text;
  request.Width = width;
  request.Utf8 = utf8;
  request.SeeAll = true;
  LayoutResult laidOut = LayOut(request);
  ScreenRow row = laidOut.Rows.empty() ? ScreenRow{} : std::move(laidOut.Rows.front().Row);
  int columns = 0;
  for (ScreenCell& cell : row.Cells) {
    cell.Reverse = true;
    columns += cell.Width;
  }
  for (; columns < width; ++columns) row.Cells.push_back(ByteCell(fill, true));
  return row;
}
