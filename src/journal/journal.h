// The journal of what each command string typed at a terminal changed, so
// that the string can be taken back: where each change of the edit buffer
// inserted text or what it removed and from where (never a copy of the
// whole text), the value each register and the push-down list had before
// the string first changed it, and the pointer before the string.
#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

// One change of the edit buffer: RemovedLength characters removed from
// Position, then InsertedLength characters inserted there (a replace is one
// change, an insertion or a deletion one with the other length 0). The
// removed characters follow those of the changes before them in the unit's
// Removed text. Positions and lengths in a text are 32-bit numbers.
struct TextChange {
  int32_t Position;
  int32_t RemovedLength;
  int32_t InsertedLength;
};

// A register's text and number before the string changed it. The slots are
// 0..35 for the global registers, 36..71 for the top-level local ones and
// 72.. for the entries of the push-down list.
struct SavedRegister {
  int Slot;
  std::string Text;
  int32_t Number;
};
constexpr int JournalSlotCount = 128;

// How a command string's unit ends: taken back in full, or a point that
// cannot be passed, because the string used a file (its text went out or
// came in) or because its changes did not fit in the journal's memory.
enum class UnitKind : unsigned char { Undoable, UsedFile, TooLarge };

struct JournalUnit {
  std::string FirstLine;     // the first line of the command string
  int64_t Pointer = 0;       // the pointer before it ran
  bool TextChanged = false;  // whether the text differed then from the text last read or written
  std::vector<TextChange> Changes;
  std::string Removed;
  std::vector<SavedRegister> Registers;
  std::bitset<JournalSlotCount> Saved;  // the slots Registers holds
  int PushDownDepth = 0;                // the push-down list's depth before, when DepthSaved
  bool DepthSaved = false;
  UnitKind Kind = UnitKind::Undoable;
};

// History is kept for this many command strings.
constexpr std::size_t JournalUnitLimit = 100;
// ... and within this memory, or the size of the text when that is larger.
constexpr std::size_t JournalMemoryFloor = std::size_t{64} << 20;

struct JournalState {
  bool Recording = false;  // the changes are being recorded into Current
  bool Open = false;       // a command string's unit has begun and not ended
  JournalUnit Current;
  std::size_t CurrentBytes = 0;
  std::deque<JournalUnit> History;  // oldest first
  std::deque<std::size_t> HistoryBytes;
  std::size_t HistoryTotal = 0;
  std::size_t MemoryBound = JournalMemoryFloor;
  std::size_t MemoryFloor = JournalMemoryFloor;  // lowered by tests
};

extern JournalState Journal;

// Begins the unit of a command string typed at a terminal: the string is the
// `length` bytes at `string`; the text is `textSize` long and `textChanged`
// tells whether it has changed since it was last read or written.
void BeginJournalUnit(int64_t pointer, int64_t textSize, bool textChanged, const unsigned char* string,
                      std::size_t length);
// Ends it: a unit that changed nothing and left the pointer is dropped; one
// that cannot be undone drops all history before it. Returns its kind.
UnitKind EndJournalUnit(int64_t pointer);
// The last unit of history, or nullptr when there is none.
JournalUnit* LastJournalUnit();
void DropLastJournalUnit();
void ClearJournal();

// The hooks of the changes; each is called only while Journal.Recording.
void JournalInserted(int64_t position, int64_t length);
// The removal of the bytes `first` then `second` from `position` on.
void JournalRemoved(int64_t position, const unsigned char* first, std::size_t firstLength,
                    const unsigned char* second = nullptr, std::size_t secondLength = 0);
// Saves the register of `slot` the first time the string changes it.
void JournalRegister(int slot, const unsigned char* text, std::size_t length, int32_t number);
// Saves the push-down list's depth the first time the string changes it.
void JournalPushDownDepth(int depth);
// The string read or wrote a page or opened or closed a file.
void JournalUsedFile();
inline void NoteFileUse() {
  if (Journal.Recording) [[unlikely]]
    JournalUsedFile();
}
