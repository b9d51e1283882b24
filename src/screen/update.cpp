// Bringing the screen up to date: the rows that differ from what the screen
// shows are written again, each from its first column, through the host's
// drawing calls, with the dialogue's cursor kept.
#include <string>

#include "host/host.h"
#include "screen/screen.h"
#include "screen/screen_state.h"
#include "terminal/terminal.h"

namespace {

// Writes the cells of one run of the same video.
void WriteRun(const std::string& run) {
  if (!run.empty()) HostScreenWrite(run.data(), run.size());
}

void WriteRow(int index, const ScreenRow& row) {
  HostScreenMoveCursor(index, 0);
  std::string run;
  bool reverse = false;
  int columns = 0;
  for (const ScreenCell& cell : row.Cells) {
    if (cell.Reverse != reverse) {
      WriteRun(run);
      run.clear();
      reverse = cell.Reverse;
      HostScreenReverse(reverse);
    }
    run.append(reinterpret_cast<const char*>(cell.Bytes.data()), cell.Length);
    columns += cell.Width;
  }
  WriteRun(run);
  if (reverse) HostScreenReverse(false);
  if (columns < Screen.Columns) HostScreenClearToLineEnd();
}

}  // namespace

void UpdateScreen() {
  if (!ScreenIsOn()) return;
  PlaceWindow();
  std::vector<ScreenRow> rows = WantedRows();
  bool writing = false;
  for (std::size_t k = 0; k < rows.size(); ++k) {
    if (k < Screen.Shown.size() && Screen.Shown[k] == rows[k]) continue;
    if (!writing) HostScreenSaveCursor();
    writing = true;
    WriteRow(static_cast<int>(k), rows[k]);
  }
  if (writing) HostScreenRestoreCursor();
  Screen.Shown = std::move(rows);
  ZFlush();
}

void ForgetScreen() { Screen.Shown.clear(); }
