// The journal's units and their memory: each change is charged as it is
// recorded, older history gives way to the current string, and a string that
// does not fit on its own becomes a point that cannot be undone.
#include "journal/journal.h"

#include <algorithm>
#include <utility>

JournalState Journal;

namespace {

// Room beyond the bound for the journal's own records, so that a string that
// removes the whole text, as large as the bound, can still be undone.
std::size_t BookkeepingAllowance() { return Journal.MemoryFloor / 1024; }

// Stops recording the current string, which can no longer be taken back,
// and gives back what it had recorded.
void GiveUpCurrent(UnitKind kind) {
  Journal.Recording = false;
  JournalUnit stopped;
  stopped.FirstLine = std::move(Journal.Current.FirstLine);
  stopped.Kind = kind;
  Journal.Current = std::move(stopped);
  Journal.CurrentBytes = 0;
}

void DropOldest() {
  Journal.HistoryTotal -= Journal.HistoryBytes.front();
  Journal.History.pop_front();
  Journal.HistoryBytes.pop_front();
}

// Charges `bytes` to the current string: older history is dropped to make
// room, and when the string alone passes the bound it is given up.
void Charge(std::size_t bytes) {
  Journal.CurrentBytes += bytes;
  while (!Journal.History.empty() && Journal.HistoryTotal + Journal.CurrentBytes > Journal.MemoryBound) DropOldest();
  if (Journal.CurrentBytes > Journal.MemoryBound) GiveUpCurrent(UnitKind::TooLarge);
}

bool ChangedNothing(const JournalUnit& unit, int64_t pointer) {
  return unit.Kind == UnitKind::Undoable && unit.Changes.empty() && unit.Registers.empty() && !unit.DepthSaved &&
         unit.Pointer == pointer;
}

}  // namespace

void BeginJournalUnit(int64_t pointer, int64_t textSize, bool textChanged, const unsigned char* string,
                      std::size_t length) {
  Journal.Current = JournalUnit{};
  Journal.Current.Pointer = pointer;
  Journal.Current.TextChanged = textChanged;
  std::size_t lineLength = 0;
  while (lineLength < length && string[lineLength] != '\r' && string[lineLength] != '\n') ++lineLength;
  Journal.Current.FirstLine.assign(string, string + lineLength);
  Journal.CurrentBytes = sizeof(JournalUnit) + Journal.Current.FirstLine.size();
  Journal.MemoryBound = std::max(Journal.MemoryFloor, static_cast<std::size_t>(textSize)) + BookkeepingAllowance();
  Journal.Recording = true;
  Journal.Open = true;
}

UnitKind EndJournalUnit(int64_t pointer) {
  Journal.Recording = false;
  Journal.Open = false;
  const UnitKind kind = Journal.Current.Kind;
  if (ChangedNothing(Journal.Current, pointer)) return kind;
  if (kind != UnitKind::Undoable) ClearJournal();
  Journal.History.push_back(std::move(Journal.Current));
  Journal.HistoryBytes.push_back(Journal.CurrentBytes);
  Journal.HistoryTotal += Journal.CurrentBytes;
  Journal.Current = JournalUnit{};
  Journal.CurrentBytes = 0;
  while (Journal.History.size() > JournalUnitLimit) DropOldest();
  return kind;
}

JournalUnit* LastJournalUnit() { return Journal.History.empty() ? nullptr : &Journal.History.back(); }

void DropLastJournalUnit() {
  Journal.HistoryTotal -= Journal.HistoryBytes.back();
  Journal.History.pop_back();
  Journal.HistoryBytes.pop_back();
}

void ClearJournal() {
  Journal.History.clear();
  Journal.HistoryBytes.clear();
  Journal.HistoryTotal = 0;
}

void JournalInserted(int64_t position, int64_t length) {
  if (length == 0) return;
  std::vector<TextChange>& changes = Journal.Current.Changes;
  if (!changes.empty() && changes.back().Position + int64_t{changes.back().InsertedLength} == position) {
    changes.back().InsertedLength += static_cast<int32_t>(length);
    return;
  }
  changes.push_back({static_cast<int32_t>(position), 0, static_cast<int32_t>(length)});
  Charge(sizeof(TextChange));
}

void JournalRemoved(int64_t position, const unsigned char* first, std::size_t firstLength, const unsigned char* second,
                    std::size_t secondLength) {
  const auto length = static_cast<int32_t>(firstLength + secondLength);
  if (length == 0) return;
  JournalUnit& unit = Journal.Current;
  if (!unit.Changes.empty() && unit.Changes.back().InsertedLength == 0 && unit.Changes.back().Position == position) {
    unit.Changes.back().RemovedLength += length;
  } else {
    unit.Changes.push_back({static_cast<int32_t>(position), length, 0});
    Charge(sizeof(TextChange));
    if (!Journal.Recording) return;
  }
  unit.Removed.append(first, first + firstLength);
  if (secondLength > 0) unit.Removed.append(second, second + secondLength);
  Charge(firstLength + secondLength);
}

void JournalRegister(int slot, const unsigned char* text, std::size_t length, int32_t number) {
  JournalUnit& unit = Journal.Current;
  if (unit.Saved.test(static_cast<std::size_t>(slot))) return;
  unit.Saved.set(static_cast<std::size_t>(slot));
  unit.Registers.push_back({slot, length > 0 ? std::string(text, text + length) : std::string(), number});
  Charge(sizeof(SavedRegister) + length);
}

void JournalPushDownDepth(int depth) {
  JournalUnit& unit = Journal.Current;
  if (unit.DepthSaved) return;
  unit.DepthSaved = true;
  unit.PushDownDepth = depth;
}

void JournalUsedFile() { GiveUpCurrent(UnitKind::UsedFile); }
