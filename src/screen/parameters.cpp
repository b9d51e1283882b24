// The parameters of W, and the window turned on and off with the number of
// scrolling lines: on, the bottom rows are the dialogue's scrolling region,
// the row above them the status row and the rows above that the window.
#include <algorithm>

#include "base/mode_flags.h"
#include "buffer/edit_buffer.h"
#include "host/host.h"
#include "screen/screen.h"
#include "screen/screen_state.h"

ScreenState Screen;

namespace {

// The fewest rows the window keeps.
constexpr int LeastWindowRows = 3;

enum Parameter { Kind, Width, Height, SeeAll, Mark, Hold, Top, ScrollingLines };

// The most scrolling lines the terminal's height leaves room for beside the
// window and the status row; 0 when no window fits.
int32_t MostScrollingLines() { return std::max(0, HostScreenRows() - LeastWindowRows - 1); }

void TurnOff() {
  HostScreenLeave();
  Screen.ScrollingLines = 0;
  Screen.Shown.clear();
  WatchTextChanges(false);
}

// Starts following the text, for a window that comes on: the top, kept
// while the window was off, goes back to the start of a line.
void WatchText() {
  WatchTextChanges(true);
  Screen.Top = LineStart(std::min<ptrdiff_t>(Screen.Top, TextSize()));
  Screen.LastSize = TextSize();
  Screen.LastLineEnds = EditBuffer.LineEnds;
  Screen.KnownPosition = 0;
  Screen.KnownLineEnds = 0;
}

// Lays the screen out for the terminal's size now and the scrolling lines
// asked for, clamped to what fits; the window goes off when none does.
void LayOutScreen() {
  Screen.ScrollingLines = std::min(Screen.AskedLines, MostScrollingLines());
  if (Screen.ScrollingLines <= 0) {
    TurnOff();
    return;
  }
  Screen.Rows = HostScreenRows();
  Screen.Columns = HostScreenColumns();
  if (!HostScreenEntered()) HostScreenEnter();
  if (!EditBuffer.WatchChanges) WatchText();
  HostScreenScrollRegion(Screen.Rows - Screen.ScrollingLines, Screen.Rows - 1);
  ForgetScreen();
}

// The dialogue's cursor on the last row, in the column the dialogue's
// output has reached.
void PlaceDialogueCursor() {
  HostScreenMoveCursor(Screen.Rows - 1, std::max(0, std::min(HostCursorColumn(), Screen.Columns) - 1));
}

int32_t SetScrollingLines(int32_t n) {
  Screen.AskedLines = EtBit(EtReadOnly512) ? std::max(n, 0) : 0;
  LayOutScreen();
  if (ScreenIsOn()) {
    PlaceDialogueCursor();
    UpdateScreen();
  }
  return Screen.ScrollingLines;
}

// The top snapped to the start of its line within the text; the window shows
// from there until the pointer moves or the text changes.
int32_t SetTop(int32_t n) {
  FollowTextChanges();
  Screen.Top = LineStart(std::clamp<ptrdiff_t>(n, 0, TextSize()));
  Screen.TopKeptFor = Dot();
  UpdateScreen();
  return static_cast<int32_t>(Screen.Top);
}

}  // namespace

int WindowRows() { return Screen.Rows - Screen.ScrollingLines - 1; }

bool ScreenIsOn() { return Screen.ScrollingLines > 0; }

int32_t ScreenParameter(int32_t m) {
  switch (m) {
    case Kind: return EtBit(EtReadOnly512) ? 1 : 0;
    case Width: return HostScreenColumns();
    case Height: return HostScreenRows();
    case SeeAll: return Screen.SeeAll;
    case Hold: return Screen.Hold;
    case Top: return static_cast<int32_t>(Screen.Top);
    case ScrollingLines: return Screen.ScrollingLines;
    case Mark:
    default: return 0;
  }
}

int32_t SetScreenParameter(int32_t m, int32_t n) {
  switch (m) {
    case SeeAll: return Screen.SeeAll = n != 0 ? 1 : 0;
    case Hold: return Screen.Hold = n != 0 ? 1 : 0;
    case Top: return SetTop(n);
    case ScrollingLines: return SetScrollingLines(n);
    default: return ScreenParameter(m);
  }
}

void FollowTerminalChanges() {
  const bool resized = HostScreenResized();
  const bool continued = HostScreenContinued();
  if (!ScreenIsOn() || (!resized && !continued)) return;
  LayOutScreen();
  if (!ScreenIsOn()) return;
  HostScreenRetypeDialogue(Screen.Rows - Screen.ScrollingLines);
  UpdateScreen();
}
