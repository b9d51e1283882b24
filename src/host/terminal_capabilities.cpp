// What the terminal can do, from its description in the terminfo database
// (the terminal named by TERM, read once): placing the cursor, a scrolling
// region, clearing to the line end, standout and reverse video, and the
// alternate screen. Every sequence is formed by the description's own
// strings, with their padding, and goes through the output stream without
// counting in the cursor column.
#include "host/platform.h"

#include "host/host.h"
#include "host/host_internal.h"

#include <algorithm>
#include <sys/ioctl.h>
#include <unistd.h>

#define NCURSES_NOMACROS 1
#include <curses.h>
#include <term.h>
#include <termcap.h>

namespace {

constexpr int RowsWithoutDescription = 24;
constexpr int ColumnsWithoutDescription = 80;

// A capability the description lacks is nullptr.
struct Capabilities {
  bool loaded;
  bool found;  // the description of TERM was read
  const char* cursorAddress;
  const char* scrollRegion;
  const char* clearToLineEnd;
  const char* clearScreen;
  const char* reverse;
  const char* standoutOn;
  const char* standoutOff;
  const char* bold;
  const char* attributesOff;
  const char* alternateOn;
  const char* alternateOff;
  const char* cursorDown;
  const char* scrollUp;  // a line feed on the last row
  const char* saveCursor;
  const char* restoreCursor;
  int height;  // rows and columns by the description
  int width;
};

Capabilities Terminal = {};

const char* StringCapability(const char* name) {
  char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<char*>(-1) || *value == '\0') return nullptr;
  return value;
}

int NumberCapability(const char* name, int otherwise) {
  const int value = tigetnum(name);
  return value > 0 ? value : otherwise;
}

const Capabilities& Description() {
  if (Terminal.loaded) return Terminal;
  Terminal.loaded = true;
  int status = 0;
  Terminal.found = setupterm(nullptr, STDOUT_FILENO, &status) == OK && status == 1;
  if (!Terminal.found) return Terminal;
  // A terminal with flow control needs no padding: the line speed that the
  // delays are counted from is taken as 0, so that none is sent.
  if (tigetflag("xon") > 0) ospeed = 0;
  Terminal.cursorAddress = StringCapability("cup");
  Terminal.scrollRegion = StringCapability("csr");
  Terminal.clearToLineEnd = StringCapability("el");
  Terminal.clearScreen = StringCapability("clear");
  Terminal.reverse = StringCapability("rev");
  Terminal.standoutOn = StringCapability("smso");
  Terminal.standoutOff = StringCapability("rmso");
  Terminal.bold = StringCapability("bold");
  Terminal.attributesOff = StringCapability("sgr0");
  Terminal.alternateOn = StringCapability("smcup");
  Terminal.alternateOff = StringCapability("rmcup");
  Terminal.cursorDown = StringCapability("cud1");
  Terminal.scrollUp = StringCapability("ind");
  Terminal.saveCursor = StringCapability("sc");
  Terminal.restoreCursor = StringCapability("rc");
  Terminal.height = NumberCapability("lines", RowsWithoutDescription);
  Terminal.width = NumberCapability("cols", ColumnsWithoutDescription);
  return Terminal;
}

// Where the padded bytes of a capability go: the output stream, or the
// bytes being formed for a way out, which take a sequence whole or not at
// all.
ScreenBytes* Collecting = nullptr;
bool CollectingOverflowed = false;

int PutCapabilityByte(int byte) {
  const unsigned char value = static_cast<unsigned char>(byte);
  if (Collecting == nullptr) {
    HostScreenWrite(&value, 1);
  } else if (Collecting->length < sizeof Collecting->bytes) {
    Collecting->bytes[Collecting->length++] = static_cast<char>(value);
  } else {
    CollectingOverflowed = true;
  }
  return byte;
}

void Emit(const char* sequence) {
  const std::size_t before = Collecting != nullptr ? Collecting->length : 0;
  CollectingOverflowed = false;
  tputs(sequence, 1, PutCapabilityByte);
  if (CollectingOverflowed) Collecting->length = before;
}

void Put(const char* capability) {
  if (capability != nullptr) Emit(capability);
}

void PutWithParameters(const char* capability, int first, int second) {
  if (capability == nullptr) return;
  const char* formed = tparm(capability, static_cast<long>(first), static_cast<long>(second));
  if (formed != nullptr) Emit(formed);
}

// What the end of a way out needs at most: the cursor on the last row and
// the alternate screen left.
constexpr std::size_t RoomForTheEnd = 256;

int SizeOrDescription(bool rows) {
  winsize size = {};
  const bool known = ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0;
  const int measured = rows ? size.ws_row : size.ws_col;
  if (known && measured > 0) return measured;
  const Capabilities& description = Description();
  return rows ? description.height : description.width;
}

// True when the terminal keeps a cursor position for the dialogue while
// the window is drawn.
bool KeepsCursor(const Capabilities& description) {
  return description.saveCursor != nullptr && description.restoreCursor != nullptr;
}

}  // namespace

bool HostScreenPossible() {
  if (isatty(STDIN_FILENO) == 0 || !HostOutputIsTerminal()) return false;
  const Capabilities& description = Description();
  return description.cursorAddress != nullptr && description.scrollRegion != nullptr;
}

bool ScreenHasAlternate() { return Description().alternateOn != nullptr; }

int HostScreenRows() { return SizeOrDescription(true); }
int HostScreenColumns() { return SizeOrDescription(false); }

void HostScreenScrollRegion(int top, int bottom) {
  PutWithParameters(Description().scrollRegion, top, bottom);
  NoteScrollRegion(top);
}

void HostScreenMoveCursor(int row, int column) { PutWithParameters(Description().cursorAddress, row, column); }
void HostScreenClearToLineEnd() { Put(Description().clearToLineEnd); }

void HostScreenReverse(bool on) {
  const Capabilities& description = Description();
  if (on) {
    Put(description.reverse != nullptr ? description.reverse : description.standoutOn);
  } else {
    Put(description.attributesOff != nullptr ? description.attributesOff : description.standoutOff);
  }
}

void HostScreenSaveCursor() {
  if (KeepsCursor(Description())) Put(Description().saveCursor);
}

// Without a cursor the terminal keeps, the dialogue's is where its output
// leaves it: on the last row, in the column that output reached.
void HostScreenRestoreCursor() {
  if (KeepsCursor(Description())) {
    Put(Description().restoreCursor);
    return;
  }
  HostScreenMoveCursor(HostScreenRows() - 1, std::max(1, std::min(HostCursorColumn(), HostScreenColumns())) - 1);
}

bool HostTerminalHasStandout() {
  if (!HostOutputIsTerminal()) return false;
  const Capabilities& description = Description();
  return description.standoutOn != nullptr || description.bold != nullptr;
}

void HostTerminalStandout(bool on) {
  if (!HostTerminalHasStandout()) return;
  const Capabilities& description = Description();
  const bool standout = description.standoutOn != nullptr;
  if (on) {
    Put(standout ? description.standoutOn : description.bold);
  } else {
    Put(standout && description.standoutOff != nullptr ? description.standoutOff : description.attributesOff);
  }
}

void FormScreenEntering(ScreenBytes& into) {
  const Capabilities& description = Description();
  into.length = 0;
  Collecting = &into;
  if (description.alternateOn != nullptr) {
    Put(description.alternateOn);
    Put(description.clearScreen);
  }
  Collecting = nullptr;
}

namespace {

// Each row from the top down, stepping down a row at a time where the
// description can (fewer bytes than placing the cursor on each), as far as
// the room for a way out allows.
void ClearRows(ScreenBytes& into, int count) {
  const Capabilities& description = Description();
  PutWithParameters(description.cursorAddress, 0, 0);
  for (int row = 0; row < count && sizeof into.bytes - into.length > RoomForTheEnd; ++row) {
    Put(description.clearToLineEnd);
    if (description.cursorDown != nullptr) {
      Put(description.cursorDown);
    } else {
      PutWithParameters(description.cursorAddress, row + 1, 0);
    }
  }
}

}  // namespace

// The scrolling region back to the whole screen, the attributes reset, the
// rows above the dialogue cleared where there is no alternate screen, and
// the cursor on the last row before the alternate screen is left. Without
// one the screen moves up a row, so that the shell's prompt comes on an
// empty row below the dialogue's last.
void FormScreenLeaving(ScreenBytes& into, int windowRows, int rows) {
  const Capabilities& description = Description();
  into.length = 0;
  Collecting = &into;
  PutWithParameters(description.scrollRegion, 0, rows - 1);
  Put(description.attributesOff);
  if (description.alternateOn == nullptr) ClearRows(into, windowRows);
  PutWithParameters(description.cursorAddress, rows - 1, 0);
  Put(description.alternateOn != nullptr ? description.alternateOff : description.scrollUp);
  Collecting = nullptr;
}
