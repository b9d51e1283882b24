// The registers' slots in the journal: 0..35 the global registers, 36..71
// the top-level local ones, then the entries of the push-down list.
#include "qregisters/register_journal.h"

namespace {

constexpr int LocalSlots = QRegisterCount;
constexpr int StackSlots = 2 * QRegisterCount;
static_assert(StackSlots + QRegisterStackSize <= JournalSlotCount, "every register has a slot");

// Finds the slot from the register's address: local register 2 gives 36 + 2 = 38, and the lowest
// push-down entry gives 72. A register of a macro's own set lies in none of the three arrays and
// gives -1.
int SlotOf(const QRegister& q) {
  const QRegister* const p = &q;
  const QRegister* const global = QRegisters.GlobalQRegisters;
  const QRegister* const local = QRegisters.TopLevelLocalQRegisters;
  const QRegister* const stack = QRegisters.QRegisterStack;
  if (p >= global && p < global + QRegisterCount) return static_cast<int>(p - global);
  if (p >= local && p < local + QRegisterCount) return LocalSlots + static_cast<int>(p - local);
  if (p >= stack && p < stack + QRegisterStackSize) return StackSlots + static_cast<int>(p - stack);
  return -1;
}

// The inverse of SlotOf, for slots it returned other than -1; the range is not checked here.
QRegister& RegisterOfSlot(int slot) {
  if (slot < LocalSlots) return QRegisters.GlobalQRegisters[slot];
  if (slot < StackSlots) return QRegisters.TopLevelLocalQRegisters[slot - LocalSlots];
  return QRegisters.QRegisterStack[slot - StackSlots];
}

Result Restore(const SavedRegister& saved) {
  QRegister& q = RegisterOfSlot(saved.Slot);
  // Needed because the saved text is appended, and would otherwise follow the present one.
  EmptyQRegister(q);
  q.Number = saved.Number;
  // Selected for the append; RestoreRegisters puts the user's selection back, on failure too.
  QRegisters.CurrentQRegister = &q;
  return AppendQRegisterText(reinterpret_cast<const unsigned char*>(saved.Text.data()), saved.Text.size());
}

}  // namespace

void SaveRegisterForJournal(const QRegister& q) {
  const int slot = SlotOf(q);
  if (slot >= 0) JournalRegister(slot, q.TextStart, TextLength(q), q.Number);
}

Result RestoreRegisters(const JournalUnit& unit) {
  QRegister* const selected = QRegisters.CurrentQRegister;
  for (const SavedRegister& saved : unit.Registers) {
    if (Result r = Restore(saved); !r.Done()) {
      QRegisters.CurrentQRegister = selected;
      return r;
    }
  }
  QRegisters.CurrentQRegister = selected;
  // Without a noted depth the field holds its default 0, which would mean one entry, not an empty
  // list.
  if (unit.DepthSaved) QRegisters.QRegisterStackDepth = unit.PushDownDepth;
  return Success();
}
