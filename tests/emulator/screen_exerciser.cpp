// A small program for the emulator tests: it enters the screen, draws a
// window of numbered rows and a status row in reverse video above a
// dialogue of four rows, and then leaves through the way its argument
// names: "exit" at the first key, or when a termination signal is noted;
// "program" starts a shell command in its place at the first key;
// "run" runs until the key q, drawn again while it waits for a key after
// each continue and each resize. Without
// a screen it says so and ends with status 3.
#include <cstring>
#include <string>

#include "host/host.h"

namespace {

constexpr int DialogueRows = 4;

void Say(const std::string& text) { HostWrite(text.data(), text.size()); }

void Draw(const char* word) {
  const int rows = HostScreenRows();
  const int statusRow = rows - DialogueRows - 1;
  HostScreenScrollRegion(statusRow + 1, rows - 1);
  HostScreenSaveCursor();
  for (int row = 0; row < statusRow; ++row) {
    HostScreenMoveCursor(row, 0);
    const std::string text = "window row " + std::to_string(row);
    HostScreenWrite(text.data(), text.size());
    HostScreenClearToLineEnd();
  }
  HostScreenMoveCursor(statusRow, 0);
  HostScreenReverse(true);
  HostScreenWrite(word, std::strlen(word));
  HostScreenReverse(false);
  HostScreenClearToLineEnd();
  HostScreenRestoreCursor();
  HostFlush();
}

// Draws the screen and says the word on the dialogue's last row, where the
// cursor stays after it.
void Show(const char* word) {
  Draw(word);
  HostScreenMoveCursor(HostScreenRows() - 1, 0);
  Say(word);
  HostScreenClearToLineEnd();
  HostFlush();
}

void FollowChange() {
  if (HostScreenContinued()) Show("continued");
  if (HostScreenResized()) Show(("resized to " + std::to_string(HostScreenRows()) + " rows").c_str());
}

[[noreturn]] void RunUntilQ() {
  HostSetScreenChangeHandler(FollowChange);
  for (;;) {
    const int key = HostReadKey(false);
    if (key == 'q' || key == HostEndOfInput) HostExit(0);
  }
}

}  // namespace

int main(int argc, char** argv) {
  HostInitialize();
  if (!HostScreenPossible()) {
    Say("no screen\r\n");
    HostExit(3);
  }
  const std::string way = argc > 1 ? argv[1] : "exit";
  HostScreenEnter();
  Show("ready");
  if (way == "run") RunUntilQ();
  const int key = HostReadKey(false);
  if (key == HostTerminated) HostEndForSignal(HostTerminationSignal());
  if (way == "program") {
    const char command[] = "echo started; exit 5";
    HostStartShellCommand(command, sizeof command - 1);
  }
  HostExit(0);
}
