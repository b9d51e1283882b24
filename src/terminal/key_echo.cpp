// The echo of the keys the user types: an ESC shows as `$`, as in every
// notation of the editor, but in standout where the terminal has it, so
// that it cannot be taken for a typed `$`. A pipe, a file and a terminal
// without standout get the plain `$`.
#include "terminal/terminal.h"

#include <algorithm>

#include "host/host.h"

namespace {

constexpr unsigned char Escape = 27;

// Standout goes to the terminal only: a test's sink sees the text alone.
bool MarksEscape() { return TerminalSinkForTests == nullptr && HostTerminalHasStandout(); }

void EchoEscape() {
  HostTerminalStandout(true);
  ZOutByte('$');
  HostTerminalStandout(false);
}

}  // namespace

void EchoKey(unsigned char c) {
  if (c == Escape && MarksEscape()) {
    EchoEscape();
  } else {
    EchoChar(c);
  }
}

void RetypeKeys(const unsigned char* start, const unsigned char* end) {
  if (!MarksEscape()) {
    TypeText(start, end);
    return;
  }
  while (start < end) {
    const unsigned char* escape = std::find(start, end, Escape);
    TypeText(start, escape);
    if (escape == end) return;
    EchoEscape();
    start = escape + 1;
  }
}
