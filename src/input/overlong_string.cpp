// A string longer than the command buffer: the buffer grows while the text
// limit and the heap allow; past that the string is refused, and its keys
// are read to its end so that none of them becomes a command.
#include "base/command_text.h"
#include "base/mode_flags.h"
#include "input/command_buffer.h"
#include "input/input.h"
#include "input/keys.h"
#include "input/line_editor.h"

namespace {

// A typed ESC that introduces no sequence, or an accent grave that stands for one; a
// pasted one is text.
bool IsTerminatorKey(int key) {
  if (KeyWasPasted()) return false;
  return (key == KeyEscape && !KeyBeginsSequence()) || (key == '`' && EtBit(EtGraveIsEscape));
}

}  // namespace

bool AdvanceWritePosition() {
  const auto next = static_cast<std::size_t>(Input.WritePosition + 1);
  if (Input.StringRefused || !GrowCommandBuffer(next + 1)) {
    Input.StringRefused = true;
    return false;
  }
  Input.WritePosition += 1;
  return true;
}

// No key edits a refused string: each is shown as typed, a ^C included, and
// two terminators in a row end it.
void DropRestOfString() {
  for (;;) {
    const int key = ReadKey(false);
    Command.AbortFlag = false;
    EchoKey(static_cast<unsigned char>(key));
    if (!IsTerminatorKey(key)) {
      Input.InputState = InputStateValue::Normal;
    } else if (Input.InputState == InputStateValue::AfterEscape) {
      break;
    } else {
      Input.InputState = InputStateValue::AfterEscape;
    }
  }
  TypeLineEnd();
  Input.StringRefused = false;
}
