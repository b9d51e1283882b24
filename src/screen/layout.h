// The layout of text into rows of cells, as a terminal lays out typed text,
// apart from the buffer and the terminal so that it can be tried on its own.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// One column of the screen, or two for a wide character: the bytes written
// there and whether they show in reverse video.
struct ScreenCell {
  std::array<unsigned char, 8> Bytes{};  // a character and a combining mark at most
  uint8_t Length = 0;
  uint8_t Width = 1;
  bool Reverse = false;
  bool operator==(const ScreenCell&) const = default;
};

// A row as it shows on the screen.
struct ScreenRow {
  std::vector<ScreenCell> Cells;
  bool operator==(const ScreenRow&) const = default;
};

// A row of the window with the text positions it shows: from Start up to
// End, its line end included.
struct LaidOutRow {
  ptrdiff_t Start = 0;
  ptrdiff_t End = 0;
  ScreenRow Row;
};

// What is laid out: the text from position First on, in two pieces (the
// storage's pieces on both sides of the gap); whether it runs to the end of
// the buffer, so that the row after a last line end and the pointer at the
// end show; the pointer (drawn as the character after it in reverse video);
// the width; see-all; whether bytes 128..255 may form UTF-8 characters.
struct LayoutRequest {
  std::span<const unsigned char> Before;
  std::span<const unsigned char> After;
  ptrdiff_t First = 0;
  bool ReachesEnd = false;
  ptrdiff_t Pointer = -1;
  int Width = 80;
  bool SeeAll = false;
  bool Utf8 = false;
  int MostRows = 1;
};

struct LayoutResult {
  std::vector<LaidOutRow> Rows;
  int PointerRow = -1;  // the row that shows the pointer, -1 when none does
};

LayoutResult LayOut(const LayoutRequest& request);
// A label written on one row (the status row): each character as the window
// shows it with see-all, cut at the width and filled up to it with `fill`,
// every cell in reverse video.
ScreenRow LabelRow(std::span<const unsigned char> text, int width, bool utf8, unsigned char fill);
