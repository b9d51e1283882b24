// The registers' side of the journal: the old value of a register or of the
// push-down list noted before a recorded command string changes it, and put
// back when the string is taken back.
#pragma once

#include "base/result.h"
#include "journal/journal.h"
#include "qregisters/qregisters.h"

// Notes the global, top-level local or push-down register q; the registers
// of a macro's local set are gone when the string ends and are not noted.
void SaveRegisterForJournal(const QRegister& q);
inline void NoteRegisterChange(const QRegister& q) {
  if (Journal.Recording) [[unlikely]]
    SaveRegisterForJournal(q);
}
inline void NotePushDownChange() {
  if (Journal.Recording) [[unlikely]]
    JournalPushDownDepth(QRegisters.QRegisterStackDepth);
}
// Gives every register the unit noted its old text and number, and the
// push-down list its old depth. MEM leaves some of them put back; doing it
// again puts back the same values.
Result RestoreRegisters(const JournalUnit& unit);
