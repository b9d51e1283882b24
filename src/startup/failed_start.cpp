// What start-up does when a command of the start-up macro fails: the macro
// stops where the failure hit it, so its saved registers and settings are
// put back here from the push-down list, the primary streams selected and
// its scratch registers emptied, as its own final step would have done, and
// a buffer that still holds the macro's own work is emptied.
#include <algorithm>
#include <cstdint>

#include "base/command_text.h"
#include "base/mode_flags.h"
#include "buffer/edit_buffer.h"
#include "core/expression.h"
#include "files/streams.h"
#include "qregisters/qregisters.h"
#include "startup/command_line.h"

namespace {

// The entries the macro pushes, in the order pushed: registers F, 9 and 0,
// then (while its own settings are in force) register 2, the radix, ^X, ED,
// EU, ES, ET and register 1. A setting is carried as an entry's number.
// clang-format off
constexpr char SavedEntries[] = "F90" "2rxduet1";
// clang-format on
constexpr int OwnEntries = 3;
constexpr int AllEntries = sizeof SavedEntries - 1;

QRegister& Global(char name) { return QRegisters.GlobalQRegisters[QRegisterIndex(static_cast<unsigned char>(name))]; }

QRegister& TopLevelLocal(char name) {
  return QRegisters.TopLevelLocalQRegisters[QRegisterIndex(static_cast<unsigned char>(name))];
}

int16_t Word(int32_t value) { return static_cast<int16_t>(static_cast<uint16_t>(value)); }

// ET keeps its read-only bits, as the ET command keeps them.
void PutBackET(int32_t value) {
  constexpr uint16_t readOnly = EtReadOnly512 | EtReadOnly1024;
  const auto kept = static_cast<uint16_t>(ModeFlags.ET) & readOnly;
  ModeFlags.ET = static_cast<int16_t>((static_cast<uint16_t>(value) & ~readOnly) | kept);
}

void PutBackSetting(char which, int32_t value) {
  switch (which) {
    case 'r': Core.Radix = value == 8 || value == 16 ? value : 10; break;
    case 'x': ModeFlags.CtrlX = Word(value); break;
    case 'd': ModeFlags.ED = Word(value); break;
    case 'u': ModeFlags.EU = Word(value); break;
    case 'e': ModeFlags.ES = Word(value); break;
    case 't': PutBackET(value); break;
    default: break;
  }
}

// Takes the top entry off the push-down list: into the register or setting
// it was saved from, or, when `which` is 0, nowhere.
void PopEntry(char which) {
  QRegister& entry = QRegisters.QRegisterStack[QRegisters.QRegisterStackDepth--];
  const bool isRegister = which != 0 && (which < 'a' || which > 'z');
  if (isRegister) {
    QRegister& target = Global(which);
    EmptyQRegister(target);
    target = entry;
  } else {
    PutBackSetting(which, entry.Number);
    EmptyQRegister(entry);
  }
  entry = QRegister{nullptr, nullptr, 0};
}

// The macro notes in its register .U that the user's start-up commands run;
// they run with a local set of their own, so they cannot change it.
bool UserCommandsRan() { return TopLevelLocal('U').Number == -1; }

// Once the macro has come to the tag of its first page the buffer holds the
// user's text: the first page, or what a command file run by MUNG, which
// runs after that tag, made of it. A failed command leaves the cursor on
// itself, so the cursor tells where the macro stopped.
bool BufferHoldsUserText() {
  static constexpr char tag[] = "!firstpage!";
  const unsigned char* end = ClparsText + ClparsTextLength;
  const unsigned char* firstPage = std::search(ClparsText, end, tag, tag + sizeof tag - 1);
  const bool inMacro =
      Command.CommandStart == ClparsText && Command.CommandCursor >= ClparsText && Command.CommandCursor < end;
  return !inMacro || Command.CommandCursor > firstPage;
}

// While the user's start-up commands run, the macro's own settings are
// in force no more and only its first three entries are on the list; what
// lies above those, or above all its entries, was pushed by the commands it
// ran and is dropped.
void PutBackSavedEntries(int base) {
  const int kept = UserCommandsRan() ? OwnEntries : AllEntries;
  while (QRegisters.QRegisterStackDepth > base) {
    const int k = QRegisters.QRegisterStackDepth - base - 1;
    PopEntry(k < kept ? SavedEntries[k] : 0);
  }
}

void EmptyScratchRegisters() {
  for (QRegister& q : QRegisters.TopLevelLocalQRegisters) {
    EmptyQRegister(q);
    q.Number = 0;
  }
  EmptyQRegister(Global('Z'));
  Global('4').Number = 0;
  Global('Y').Number = 0;
}

}  // namespace

void PutBackAfterFailedStart(int base) {
  // Before the first page the buffer holds what is left of the command line,
  // which a later save must not write into a file.
  if (!BufferHoldsUserText()) EmptyText();
  PutBackSavedEntries(base);
  EmptyScratchRegisters();
  Streams.CurrentInput = 0;
  Streams.CurrentOutput = 0;
  CloseInputFile(1);
}
