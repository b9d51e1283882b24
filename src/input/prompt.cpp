// The prompt: before a new string gets its first character, some keys are
// immediate commands that act at once and leave the previous string intact.
// A pasted key is never one of them: it begins the string.
#include "base/command_text.h"
#include "base/mode_flags.h"
#include "buffer/show.h"
#include "errors/errors.h"
#include "host/host.h"
#include "input/input.h"
#include "input/keys.h"
#include "input/line_editor.h"
#include "qregisters/qregisters.h"
#include "screen/screen.h"

namespace {

// A key, or -1 when a ^C arrived with it (the flag is cleared then).
int ReadAbortableKey() {
  const int key = ReadKey(false);
  if (!Command.AbortFlag) return key;
  Command.AbortFlag = false;
  return -1;
}

// The rest of *q: the name, one key or . and one more, then the copy of the
// previous command string. False when a ^C abandoned it.
bool SavePreviousString() {
  ZOutByte('*');
  const int key = ReadAbortableKey();
  if (key < 0) return false;
  if (key == KeyBackspace || key == KeyCtrlU || key == KeyDelete) {
    ZOutByte(KeyReturn);
    return true;
  }
  if (key == KeyReturn || key == KeyLineFeed) {
    Input.PendingLineFeed = false;  // the Enter key only cancels: its LF must not move the pointer
    return true;
  }
  unsigned char name[2] = {static_cast<unsigned char>(key), 0};
  int length = 1;
  EchoChar(name[0]);
  if (key == '.') {
    const int local = ReadAbortableKey();
    if (local < 0) return false;
    name[length++] = static_cast<unsigned char>(local);
    EchoChar(name[1]);
  }
  if (StorePreviousCommandString(name, length).Done()) TypeLineEnd();
  return true;
}

}  // namespace

int ReadFirstCharacter() {
  for (;;) {
    UpdateScreen();
    if (ModeFlags.EV != 0) ShowAroundPointer(ModeFlags.EV);
    ZOutByte('*');
    const int key = ReadKey(false);
    if (KeyWasPasted()) return key;
    switch (key) {
      case KeyCtrlU:
      case KeyDelete: ZOutByte(KeyReturn); break;
      case '/':
        if (Errors.LastError == -1) return key;
        ZOutByte('/');
        ShowExplanation(Errors.LastError);
        break;
      case '?':
        if (Errors.LastError == -1) return key;
        ZOutByte('?');
        ShowErroneousCommand();
        break;
      case '*':
        if (!SavePreviousString()) return KeyCtrlC;
        break;
      case KeyCtrlUnderscore:
        if (!HostKeyboardIsTerminal()) return key;
        UndoLastString();
        break;
      default: return key;
    }
  }
}
