// The corrections of the command-string editor: rubout, deletion of the
// current line, retyping after ^G, and the help-line test.
#include "base/char_class.h"
#include "base/command_text.h"
#include "base/mode_flags.h"
#include "host/host.h"
#include "input/input.h"
#include "input/keys.h"
#include "input/line_editor.h"

namespace {

constexpr int PageBreakRows = 5;

// Redraws the line that holds the given position, up to that position.
void RedrawLineUpTo(ptrdiff_t position) {
  ZOutByte(KeyReturn);
  EraseToEndOfLine();
  const ptrdiff_t start = LineStartBefore(position);
  if (start == 0) ZOutByte('*');
  TypeText(Command.CommandBuffer + start, Command.CommandBuffer + position);
}

// Takes the echo of the character at the given position off the screen.
void EraseFromScreen(unsigned char c, ptrdiff_t position) {
  switch (c) {
    case KeyLineFeed:
      MoveCursorUp();
      if (position == 0 || Command.CommandBuffer[position - 1] != KeyReturn) RedrawLineUpTo(position);
      break;
    case KeyVerticalTab:
    case KeyFormFeed:
      for (int row = 0; row < PageBreakRows; ++row) MoveCursorUp();
      RedrawLineUpTo(position);
      break;
    case KeyBackspace:
      if (HostKeyboardIsTerminal()) {
        WriteText("\b \b\b \b");
      } else {
        RedrawLineUpTo(position);
      }
      break;
    case KeyTab:
    case KeyReturn: RedrawLineUpTo(position); break;
    case KeyDelete: break;
    default:
      if (c < 32 && c != KeyEscape) {
        WriteText("\b \b\b \b");
      } else {
        WriteText("\b \b");
      }
      break;
  }
}

// The start of the UTF-8 character whose last byte is at the given
// position, with its code point; the position itself where the bytes there
// are no whole UTF-8 character or the character set is another.
ptrdiff_t CharacterStart(ptrdiff_t last, char32_t& character) {
  character = Command.CommandBuffer[last];
  if (character < 0x80 || !HostCharsetIsUtf8()) return last;
  ptrdiff_t start = last;
  while (start > 0 && last - start < 3 && (Command.CommandBuffer[start] & 0xC0) == 0x80) start -= 1;
  const unsigned char lead = Command.CommandBuffer[start];
  const ptrdiff_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  if (lead >= 0xF8 || length != last - start + 1) return last;
  character = lead & (0x7F >> length);
  for (ptrdiff_t i = start + 1; i <= last; ++i) character = (character << 6) | (Command.CommandBuffer[i] & 0x3F);
  return start;
}

// Takes a UTF-8 character of several bytes off the screen, column by column.
void EraseCharacterFromScreen(char32_t character) {
  for (int column = HostCharacterWidth(character); column > 0; --column) WriteText("\b \b");
}

}  // namespace

void RubOut() {
  Input.WritePosition -= 1;
  if (Input.WritePosition < 0) {
    WriteOwnText("\n\r*");
    return;
  }
  char32_t character = 0;
  const ptrdiff_t start = CharacterStart(Input.WritePosition, character);
  if (start < Input.WritePosition) {
    if (EtBit(EtScope)) {
      EraseCharacterFromScreen(character);
    } else {
      for (ptrdiff_t i = start; i <= Input.WritePosition; ++i) EchoChar(Command.CommandBuffer[i]);
    }
    Input.WritePosition = start - 1;
    return;
  }
  const unsigned char c = Command.CommandBuffer[Input.WritePosition];
  if (c == KeyReturn || c == KeyLineFeed) Input.CarriageReturnCount -= 1;
  if (EtBit(EtScope)) {
    EraseFromScreen(c, Input.WritePosition);
  } else {
    EchoKey(c);
  }
  Input.WritePosition -= 1;
}

void DeleteLine() {
  Input.WritePosition = LineStartBefore(Input.WritePosition) - 1;
  if (EtBit(EtScope)) {
    ZOutByte(KeyReturn);
    EraseToEndOfLine();
  } else {
    TypeLineEnd();
  }
  if (Input.WritePosition < 0) ZOutByte('*');
}

void RetypeLine() {
  Input.WritePosition -= 1;
  const ptrdiff_t start = LineStartBefore(Input.WritePosition);
  TypeLineEnd();
  if (start == 0) ZOutByte('*');
  RetypeKeys(Command.CommandBuffer + start, Command.CommandBuffer + Input.WritePosition);
  Input.WritePosition -= 1;
}

void RetypeString() {
  Input.WritePosition -= 2;
  WriteOwnText("\n\r*");
  Input.CarriageReturnCount = 0;
  RetypeKeys(Command.CommandBuffer, Command.CommandBuffer + (Input.WritePosition + 1));
}

bool CheckHelpLine() {
  if (Input.WritePosition < static_cast<ptrdiff_t>(HelpWord.size())) return false;
  for (std::size_t i = 0; i < HelpWord.size(); ++i) {
    if (FoldUpper(Command.CommandBuffer[i]) != HelpWord[i]) return false;
  }
  return true;
}
