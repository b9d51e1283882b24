// Entering and leaving the screen, and the resizes and continues that the
// screen must follow. The bytes that leave it are formed in advance, so
// that a signal's way out writes them at once with a single write; they
// are formed into the one of two buffers not in use, and the switch to it
// is one store, so that a handler never reads a half-formed sequence.
#include "host/platform.h"

#include "host/host.h"
#include "host/host_internal.h"

#include <csignal>
#include <unistd.h>

namespace {

struct ScreenState {
  volatile std::sig_atomic_t entered;
  volatile std::sig_atomic_t resized;
  volatile std::sig_atomic_t continued;
  volatile std::sig_atomic_t changed;  // a resize or continue the change handler has not seen
  void (*changeHandler)();
  volatile std::sig_atomic_t leavingInUse;  // which of leaving[] a handler writes
  ScreenBytes leaving[2];
  ScreenBytes entering;
  int windowRows;  // the rows above the scrolling region
};

ScreenState Screen = {};

void FormLeaving() {
  const int spare = 1 - Screen.leavingInUse;
  FormScreenLeaving(Screen.leaving[spare], Screen.windowRows, HostScreenRows());
  Screen.leavingInUse = spare;
}

int DialogueRows() { return HostScreenRows() - Screen.windowRows; }

void WriteAtOnce(const ScreenBytes& bytes) {
  const ssize_t written = write(STDOUT_FILENO, bytes.bytes, bytes.length);
  static_cast<void>(written);
}

}  // namespace

void HostScreenEnter() {
  if (Screen.entered || !HostScreenPossible()) return;
  FormScreenEntering(Screen.entering);
  HostScreenWrite(Screen.entering.bytes, Screen.entering.length);
  Screen.windowRows = 0;
  FormLeaving();
  ForgetDialogue();
  Screen.entered = 1;
}

void HostScreenLeave() {
  if (!Screen.entered) return;
  Screen.entered = 0;
  const ScreenBytes& leaving = Screen.leaving[Screen.leavingInUse];
  HostScreenWrite(leaving.bytes, leaving.length);
  HostFlush();
  if (ScreenHasAlternate()) TypeDialogueAgain(DialogueRows());
}

bool HostScreenEntered() { return Screen.entered != 0; }

void HostScreenRetypeDialogue(int top) {
  const int rows = HostScreenRows();
  for (int row = top; row < rows; ++row) {
    HostScreenMoveCursor(row, 0);
    HostScreenClearToLineEnd();
  }
  HostScreenMoveCursor(rows - 1, 0);
  RetypeDialogue(rows - top);
}

bool HostScreenResized() {
  if (!Screen.resized) return false;
  Screen.resized = 0;
  if (Screen.entered) FormLeaving();
  return true;
}

bool HostScreenContinued() {
  if (!Screen.continued) return false;
  Screen.continued = 0;
  return true;
}

void NoteScrollRegion(int top) {
  if (!Screen.entered) return;
  Screen.windowRows = top;
  FormLeaving();
}

void NoteScreenResized() {
  Screen.resized = 1;
  Screen.changed = 1;
}

void NoteScreenContinued() {
  Screen.continued = 1;
  Screen.changed = 1;
}

void HostSetScreenChangeHandler(void (*handler)()) { Screen.changeHandler = handler; }

bool ScreenChangeWaits() { return Screen.changed && Screen.changeHandler != nullptr; }

// The flag is cleared first, so that a change during the call is followed
// at the next wait.
void FollowScreenChange() {
  if (!ScreenChangeWaits()) return;
  Screen.changed = 0;
  Screen.changeHandler();
}

void LeaveScreenAtOnce() {
  if (Screen.entered) WriteAtOnce(Screen.leaving[Screen.leavingInUse]);
}

void LeaveScreenForGood() {
  if (!Screen.entered) return;
  WriteAtOnce(Screen.leaving[Screen.leavingInUse]);
  if (ScreenHasAlternate()) TypeDialogueAgain(DialogueRows());
}

void EnterScreenAgain() {
  if (Screen.entered) WriteAtOnce(Screen.entering);
}
