// The command-string editor: stores each key in CommandBuffer and acts on it
// by its input class until two terminators in a row end the string. A pasted
// key is only stored and shown, so that no pasted text ends, edits or
// abandons the string: it runs when the user types the terminators.
#include "input/line_editor.h"

#include "base/char_class.h"
#include "base/command_text.h"
#include "base/ending.h"
#include "base/mode_flags.h"
#include "buffer/edit_buffer.h"
#include "buffer/show.h"
#include "errors/errors.h"
#include "files/leaving.h"
#include "host/host.h"
#include "input/help_request.h"
#include "input/input.h"
#include "input/keys.h"
#include "screen/screen.h"

CommandInputState Input;

namespace {

// ESC, or an accent grave that stands for one: the second in a row ends the string.
bool ActOnTerminator() {
  if (Input.InputState != InputStateValue::AfterEscape) {
    Input.InputState = InputStateValue::AfterEscape;
    return false;
  }
  TypeLineEnd();
  Command.CommandEnd = Command.CommandBuffer + Input.WritePosition;
  return true;
}

bool ActOnEscape() {
  if (KeyBeginsSequence()) {
    ReadEscapeSequence();
    return false;
  }
  EchoKey(KeyEscape);
  return ActOnTerminator();
}

bool ActOnGrave() {
  ZOutByte('`');
  if (EtBit(EtGraveIsEscape)) {
    Command.CommandBuffer[Input.WritePosition] = KeyEscape;
    return ActOnTerminator();
  }
  Input.InputState = InputStateValue::Normal;
  return false;
}

void ActOnBell() {
  RingBell();
  WriteText("^G");
  if (Input.InputState != InputStateValue::AfterCtrlG) {
    Input.InputState = InputStateValue::AfterCtrlG;
    return;
  }
  DiscardString();
  WriteOwnText("\n\r*");
  Input.CarriageReturnCount = 0;
  Input.InputState = InputStateValue::Normal;
}

// A line end (CR, or LF alone as Enter stores it at a terminal): a first
// line that asks for HELP ends there, and the answer starts on the next line.
void ActOnLineEnd(unsigned char c) {
  ZOutByte(c);
  if (Input.CarriageReturnCount == 0 && CheckHelpLine()) {
    if (Input.PendingLineFeed) ZOutByte(KeyLineFeed);  // the LF after a piped CR goes with the request
    Input.PendingLineFeed = false;
    AnswerHelpRequest();
    ZOutByte('*');
    DiscardString();
  } else {
    Input.CarriageReturnCount += 1;
  }
}

// The line the pointer is now on, typed again where there is no window, and
// the prompt after it.
void TypeLineAtPrompt() {
  if (EtBit(EtScope)) {
    ZOutByte(KeyReturn);
    EraseToEndOfLine();
  }
  if (ModeFlags.EV != 0) {
    ShowAroundPointer(ModeFlags.EV);
  } else {
    TypePositions(Dot(), Dot() + LineOffset(1));
  }
  ZOutByte('*');
}

// LF or BS typed first: step the pointer by a line and show where it is; a
// window shows it in place and the prompt stays as it is.
void MovePointerByLine(int32_t lines) {
  MoveGap(LineOffset(lines));
  if (ScreenIsOn()) {
    UpdateScreen();
  } else {
    TypeLineAtPrompt();
  }
  DiscardString();
}

// Later in the string an LF ends a line and a BS is stored; at a terminal
// the BS is shown as ^H, so that the screen shows every byte stored.
void ActOnLineStep(unsigned char c) {
  if (Input.WritePosition == 0) {
    MovePointerByLine(c == KeyLineFeed ? 1 : -1);
  } else if (c == KeyLineFeed) {
    ActOnLineEnd(c);
  } else if (HostKeyboardIsTerminal()) {
    WriteText("^H");
  } else {
    ZOutByte(c);
  }
}

// A way out of the keys that was refused starts the string afresh.
void StayAtPrompt() {
  ZOutByte('*');
  DiscardString();
  Input.CarriageReturnCount = 0;
  Input.InputState = InputStateValue::Normal;
}

void ActOnCtrlZ() {
  WriteText("^Z");
  if (Input.InputState == InputStateValue::AfterTwoCtrlZ) {
    if (MayLeave(WayOut::CtrlZKeys)) CleanUpAndExit(OrdinaryExitStatus());
    StayAtPrompt();
    return;
  }
  Input.InputState = Input.InputState == InputStateValue::AfterOneCtrlZ ? InputStateValue::AfterTwoCtrlZ
                                                                        : InputStateValue::AfterOneCtrlZ;
}

void ActOnCtrlC() {
  Command.AbortFlag = false;
  WriteText("^C");
  if (Input.InputState == InputStateValue::AfterCtrlC) {
    if (MayLeave(WayOut::CtrlCKeys)) CleanUpAndExit(OrdinaryExitStatus());
    StayAtPrompt();
    return;
  }
  Input.InputState = InputStateValue::AfterCtrlC;
  WriteOwnText("\n\r*");
  DiscardString();
  Input.CarriageReturnCount = 0;
}

// The actions after which InputState is Normal.
void ActOnEditingKey(unsigned char c, int inputClass) {
  switch (inputClass) {
    case ClassStar:
      ZOutByte('*');
      if (Input.InputState == InputStateValue::AfterCtrlG) RetypeString();
      break;
    case ClassSpace:
      if (Input.InputState == InputStateValue::AfterCtrlG) {
        RetypeLine();
      } else {
        ZOutByte(' ');
      }
      break;
    case ClassLowerCase:
      if (!EtBit(EtKeepLowerCase)) Command.CommandBuffer[Input.WritePosition] = FoldUpper(c);
      ZOutByte(Command.CommandBuffer[Input.WritePosition]);
      break;
    case ClassDelete: RubOut(); break;
    case ClassCtrlU: DeleteLine(); break;
    case ClassReturn: ActOnLineEnd(c); break;
    case ClassLineFeed:
    case ClassBackspace: ActOnLineStep(c); break;
    case ClassPageBreak: WriteText("\r\n\n\n\n\n"); break;
    case ClassControl:
      ZOutByte('^');
      ZOutByte(static_cast<unsigned char>(c + 64));
      break;
    default: ZOutByte(c); break;
  }
  Input.InputState = InputStateValue::Normal;
}

// Shows the pasted key at the write position as text: a line end is a line
// of the string as a typed one is, page breaks and printing keys are shown as typed
// ones are, and every other key in its notation (ESC as $, ^C as ^C, NUL as
// ^@, DEL not at all), with none of its meaning.
void ShowPastedCharacter() {
  Input.InputState = InputStateValue::Normal;
  const unsigned char c = Command.CommandBuffer[Input.WritePosition];
  const int inputClass = InputClass(c);
  if (inputClass == ClassReturn || inputClass == ClassLineFeed) {
    ZOutByte(c);
    Input.CarriageReturnCount += 1;
  } else if (inputClass == ClassPageBreak || (c >= ' ' && c != KeyDelete)) {
    ActOnEditingKey(c, inputClass);
  } else {
    EchoKey(c);
  }
}

// Acts on the key at the write position; true when it ended the string.
bool ActOnStoredCharacter() {
  if (KeyWasPasted()) {
    ShowPastedCharacter();
    return false;
  }
  const unsigned char c = Command.CommandBuffer[Input.WritePosition];
  const int inputClass = InputClass(c);
  switch (inputClass) {
    case ClassEscape: return ActOnEscape();
    case ClassGrave: return ActOnGrave();
    case ClassBell: ActOnBell(); return false;
    case ClassCtrlZ: ActOnCtrlZ(); return false;
    case ClassCtrlC: ActOnCtrlC(); return false;
    default: ActOnEditingKey(c, inputClass); return false;
  }
}

// Stores and acts on keys until the string ends; false when it could not be
// held, with the keys up to the refusal stored.
bool ReadStoredString() {
  Input.CarriageReturnCount = 0;
  Input.InputState = InputStateValue::Normal;
  const int first = ReadFirstCharacter();
  Input.WritePosition = 0;
  Command.CommandBuffer[0] = static_cast<unsigned char>(first);
  Errors.LastError = -1;
  while (!ActOnStoredCharacter()) {
    if (!AdvanceWritePosition()) return false;
    Command.CommandBuffer[Input.WritePosition] = static_cast<unsigned char>(ReadKey(false));
  }
  return true;
}

}  // namespace

ptrdiff_t LineStartBefore(ptrdiff_t position) {
  ptrdiff_t start = position;
  while (start > 0 && !IsLineTerminator(Command.CommandBuffer[start - 1])) start -= 1;
  return start;
}

// A string too long to hold fails as a command would: its keys are read to
// its end, so that none of them is taken for a new string, and MEM follows
// the echo. The next string starts at the prompt as after any failure, and
// the end of piped keys tells of the failure, also when it comes before the
// string's end.
void ReadCommandString() {
  while (!ReadStoredString()) {
    Command.CommandStringFailed = true;
    DropRestOfString();
    Command.CommandCursor = Command.CommandBuffer + Input.WritePosition + 1;
    ReportError(MEM);
  }
}
