// Undo at the prompt: each command string typed at a terminal is recorded in
// the journal, and ^_ typed first takes back the last one that changed
// something, one string further back each time, up to a string that used a
// file or did not fit. The previous command string stays as it is.
#include <string>

#include "base/command_text.h"
#include "base/mode_flags.h"
#include "buffer/edit_buffer.h"
#include "buffer/journal_text.h"
#include "buffer/show.h"
#include "host/host.h"
#include "input/input.h"
#include "input/keys.h"
#include "journal/journal.h"
#include "qregisters/register_journal.h"
#include "screen/screen.h"
#include "terminal/terminal.h"

namespace {

void TypeOwnLine(const char* text) { TypeOwnText(text, std::char_traits<char>::length(text)); }

// "%<what><first line of the string><why>" and a line end.
void SayOfUnit(const char* what, const JournalUnit& unit, const char* why) {
  TypeOwnLine(what);
  const auto* line = reinterpret_cast<const unsigned char*>(unit.FirstLine.data());
  RetypeKeys(line, line + unit.FirstLine.size());
  TypeOwnLine(why);
  TypeLineEnd();
}

// The line the pointer is on, as the line-feed key shows it; a window shows
// the text itself, and EV's lines come with the prompt.
void ShowLineAroundPointer() {
  if (ScreenIsOn() || ModeFlags.EV != 0) return;
  TypePositions(Dot() + LineOffset(0), Dot() + LineOffset(1));
}

Result TakeBack(const JournalUnit& unit) {
  if (Result r = RestoreRegisters(unit); !r.Done()) return r;
  return TakeBackTextChanges(unit);
}

}  // namespace

void BeginTypedString() {
  if (!HostKeyboardIsTerminal()) return;
  BeginJournalUnit(Dot(), TextSize(), EditBuffer.TextChanged, Command.CommandBuffer,
                   static_cast<std::size_t>(Command.CommandEnd - Command.CommandBuffer + 1));
}

void EndTypedString() {
  if (!Journal.Open) return;
  if (EndJournalUnit(Dot()) == UnitKind::TooLarge) {
    TypeOwnLine("%This command string changed more than undo can keep; it can't be undone");
    TypeLineEnd();
  }
}

void UndoLastString() {
  EchoChar(KeyCtrlUnderscore);
  TypeLineEnd();
  JournalUnit* unit = LastJournalUnit();
  if (unit == nullptr) {
    TypeOwnLine("%Nothing to undo");
    TypeLineEnd();
    return;
  }
  if (unit->Kind == UnitKind::UsedFile) return SayOfUnit("%Can't undo past ", *unit, ", which used a file");
  if (unit->Kind == UnitKind::TooLarge) return SayOfUnit("%Can't undo past ", *unit, ", which changed too much");
  if (!TakeBack(*unit).Done()) return;  // MEM is said; the unit stays for another try
  SayOfUnit("%Undone: ", *unit, "");
  DropLastJournalUnit();
  ShowLineAroundPointer();
}
