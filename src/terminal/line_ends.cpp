// The line ends the editor types of its own accord: after a message, a
// number of =, the echo of a command string's end, and when it leaves. At a
// terminal they are CR LF, which brings the cursor to the start of the next
// row; where the output they go to is a pipe or a file they are one LF, so
// that a script that reads the output gets ordinary lines. Text typed from the
// buffer or by a user's command never passes through here.
#include "terminal/terminal.h"

#include "host/host.h"

namespace {

constexpr char CarriageReturn = '\r';
constexpr char LineFeed = '\n';

// A CR that makes a line end with the LF beside it, after or before it.
bool PairsWithLineFeed(const char* text, std::size_t length, std::size_t i) {
  return (i + 1 < length && text[i + 1] == LineFeed) || (i > 0 && text[i - 1] == LineFeed);
}

}  // namespace

bool LineEndsAreCrLf() { return OwnTextGoesToErrors() ? HostErrorsAreTerminal() : HostOutputIsTerminal(); }

void TypeLineEnd() {
  if (LineEndsAreCrLf()) {
    ZDspBf("\r\n", 2);
  } else {
    ZOutByte(LineFeed);
  }
}

void TypeOwnText(const char* text, std::size_t length) {
  if (LineEndsAreCrLf()) {
    ZDspBf(text, length);
    return;
  }
  std::size_t start = 0;
  for (std::size_t i = 0; i < length; ++i) {
    if (text[i] != CarriageReturn || !PairsWithLineFeed(text, length, i)) continue;
    if (i > start) ZDspBf(text + start, i - start);
    start = i + 1;
  }
  if (length > start) ZDspBf(text + start, length - start);
}

void TypeClosingLineEnd() {
  if (LineEndsAreCrLf() && !TerminalOut.TerminalWriteFailed) ZDspBf("\r\n", 2);
}
