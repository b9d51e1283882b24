// The key reader: every keyboard read of the program passes through ReadKey,
// which turns host keys into the editor's codes (Enter as LF at a terminal
// and as CR then LF from a pipe, the Delete key as the rubout, the BS/DEL
// exchange) and reacts to ^C. A pasted key is a character as pasted (a CR a
// line end, LF): no ^C reaction, no exchange, no extended key. Also the
// cursor helpers.
#include <algorithm>
#include <array>

#include "base/ending.h"
#include "base/interrupt.h"
#include "base/mode_flags.h"
#include "files/leaving.h"
#include "host/host.h"
#include "input/input.h"
#include "input/keys.h"
#include "screen/screen.h"
#include "terminal/terminal.h"

namespace {

constexpr int DeleteScanCode = 83;
constexpr int ScreenWidth = 80;

constexpr auto Spaces = [] {
  std::array<char, ScreenWidth> spaces{};
  spaces.fill(' ');
  return spaces;
}();

// One key from the host, once the prompt and the echo are visible; the host
// has the window follow the terminal while it waits.
int ReadHostKey() {
  ZFlush();
  const int key = HostReadKey(EtBit(EtVt200));
  if (key == HostEndOfInput) LeaveAtEndOfKeys(OrdinaryExitStatus());
  if (key == HostReadFailed) LeaveAfterFailedKeyRead();
  if (key == HostTerminated) LeaveForTermination();
  return key;
}

// The Delete key, told apart from the DEL byte: it rubs out whatever ET says.
constexpr int DeleteKey = 256;

// A key with its ^C reaction done; of the extended keys (code 0 and a scan
// code) only the Delete key has a code, DeleteKey, and the others are dropped.
int ReadCharacterKey() {
  for (;;) {
    const int key = ReadHostKey();
    Input.LastKeyPasted = HostKeyIsPasted();
    Input.LastKeySequence = HostKeyBeginsSequence();
    if (Input.LastKeyPasted) return key;
    if (key == KeyCtrlC) {
      HandleCtrlC();
      return key;
    }
    if (key != 0) return key;
    if (ReadHostKey() == DeleteScanCode) return DeleteKey;
  }
}

// At a terminal, Enter and a pasted CR are the line end of the system, LF.
int LineEnd() {
  if (HostKeyboardIsTerminal()) return KeyLineFeed;
  Input.PendingLineFeed = true;
  return KeyReturn;
}

}  // namespace

int ReadKey(bool noWait) {
  if (Input.PendingLineFeed) {
    Input.PendingLineFeed = false;
    return KeyLineFeed;
  }
  if (noWait && !HostKeyWaiting()) return -1;
  const int key = ReadCharacterKey();
  if (key == KeyReturn) return LineEnd();
  if (key == DeleteKey) return KeyDelete;
  if (EtBit(EtSwapBsDel) && !Input.LastKeyPasted) {
    if (key == KeyBackspace) return KeyDelete;
    if (key == KeyDelete) return KeyBackspace;
  }
  return key;
}

void FollowTerminalWhileWaiting() {
  FollowTerminalChanges();
  ZFlush();
}

bool KeyWasPasted() { return Input.LastKeyPasted; }

bool KeyBeginsSequence() { return EtBit(EtVt200) && Input.LastKeySequence; }

void RingBell() { HostRingBell(); }

void MoveCursorUp() { HostMoveCursorUp(); }

// The screen is taken to be 80 columns wide; columns count from 1.
void EraseToEndOfLine() {
  const int column = HostCursorColumn();
  if (column < ScreenWidth) ZDspBf(Spaces.data(), ScreenWidth - std::max(column, 1));
  HostMoveCursorToColumn(column);
}
