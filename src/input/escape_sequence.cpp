// VT200 mode: an ESC that a function-key sequence follows at once starts it. ESC [ 2 4 ~ enters BS and
// ESC [ 2 5 ~ enters LF as plain characters; anything else is explained.
#include "base/command_text.h"
#include "input/input.h"
#include "input/keys.h"
#include "input/line_editor.h"

namespace {

constexpr std::string_view InvalidSequenceHelp =
    "\r\n\n\tInvalid escape sequence.\r\n\n"
    "\tThe 16384 bit of the ET flag is set,  which means\r\n"
    "\tthat you are in VT200 mode.  In this mode,  the\r\n"
    "\tescape character is not used to terminate commands.\r\n"
    "\tIt is used to introduce escape sequences.  This\r\n"
    "\tallows the function keys to take on meanings.  The\r\n"
    "\taccent grave (`) character is the command terminator.\r\n"
    "\tIf you want to turn off VT200 mode,  say 16384,0ET``\r\n"
    "\tNote that the recognition of accent grave as a\r\n"
    "\tcommand terminator is controlled by the 8192 bit\r\n"
    "\tof the ET flag,  separate from the VT200 bit.\r\n\n"
    "\tThere may be a part of the unrecognized escape\r\n"
    "\tsequence in the command string.  The last line of\r\n"
    "\tthe command string is shown to help you recover.\r\n";

// Each key of the sequence replaces the previous one at the write position.
int StoreSequenceKey() {
  const int key = ReadKey(false);
  Command.CommandBuffer[Input.WritePosition] = static_cast<unsigned char>(key);
  return key;
}

// The stored space stands in for a ^G, so that the next key (space, * or
// ^G) can redraw the string or drop it, and remove the space with it.
void RejectSequence() {
  WriteOwnText(InvalidSequenceHelp);
  if (!AdvanceWritePosition()) return;
  Command.CommandBuffer[Input.WritePosition] = ' ';
  Input.InputState = InputStateValue::AfterCtrlG;
}

}  // namespace

void ReadEscapeSequence() {
  if (StoreSequenceKey() != '[' || StoreSequenceKey() != '2') return RejectSequence();
  const int which = StoreSequenceKey();
  if ((which != '4' && which != '5') || ReadKey(false) != '~') return RejectSequence();
  Command.CommandBuffer[Input.WritePosition] = which == '4' ? KeyBackspace : KeyLineFeed;
}
