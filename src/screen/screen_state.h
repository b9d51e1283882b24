// The window's state: the parameters of W, the place of the window in the
// text, what the screen shows now, and the line the pointer was last on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "screen/layout.h"

struct ScreenState {
  int32_t SeeAll = 0;
  int32_t Hold = 0;
  int32_t ScrollingLines = 0;  // 0 while the window is off
  int32_t AskedLines = 0;      // as last set, before the terminal's height clamped it
  ptrdiff_t Top = 0;           // the position of the first character shown
  // The pointer's position when the top was set: the window keeps that top
  // until the pointer moves or the text changes.
  ptrdiff_t TopKeptFor = -1;
  // The size of the terminal the window was laid out for.
  int Rows = 0;
  int Columns = 0;
  // The rows as last written, the window's and then the status row; empty
  // when nothing written is known to be on the screen.
  std::vector<ScreenRow> Shown;
  // The length of the text at the last update, for following the changes
  // since then.
  ptrdiff_t LastSize = 0;
  int64_t LastLineEnds = 0;
  // A position whose line is known: the line ends before it.
  ptrdiff_t KnownPosition = 0;
  int64_t KnownLineEnds = 0;
};

extern ScreenState Screen;

// The rows of the window above the status row.
int WindowRows();
// The number of the line the pointer is on (from 1), and the number of
// lines, without reading the whole text.
int64_t PointerLine();
int64_t LineTotal();
// The start of the line that holds position p, looked for no farther back
// than a reach that keeps a long line's cost bounded.
ptrdiff_t LineStart(ptrdiff_t p);
// Follows the changes to the text since the last update: the window's top
// and the known line move with the text after them.
void FollowTextChanges();
// Puts the window's first row where the pointer shows on the window, after
// following the changes to the text since the last update.
void PlaceWindow();
// The window's rows and the status row as they should show now.
std::vector<ScreenRow> WantedRows();
// The status row: the file, the pointer's line, . and Z.
ScreenRow StatusRow();
