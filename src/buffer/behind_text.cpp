// The free area behind the text, which input fills: the reader writes there
// and then says how much became text, so the boundaries change only here.
#include "buffer/edit_buffer.h"
#include "host/host.h"
#include "journal/journal.h"

// With a gap of 100 and most at 60, the text after the gap moves down 40 bytes; StorageEnd stays,
// so the free area gains those 40.
void ShrinkGap(ptrdiff_t most) {
  if (GapSize() <= most) return;
  const ptrdiff_t cut = GapSize() - most;
  unsigned char* after = EditBuffer.Block + EditBuffer.GapEnd + 1;
  MoveBlock(after - cut, after, static_cast<std::size_t>(EditBuffer.TextEnd - EditBuffer.GapEnd));
  EditBuffer.GapEnd -= cut;
  EditBuffer.TextEnd -= cut;
}

bool ReserveBehindText(ptrdiff_t grow) {
  void* block = ResizeBlock(EditBuffer.Block, static_cast<std::size_t>(StorageSize() + grow));
  if (block == nullptr) return false;
  // The boundaries are offsets and survive a moved block; pointers taken earlier from BehindText()
  // do not.
  EditBuffer.Block = static_cast<unsigned char*>(block);
  EditBuffer.StorageEnd += grow;
  return true;
}

void CommitBehindText(std::size_t count) {
  // Both notes come before TextEnd moves: TextSize() is still the old end and BehindText() still
  // points at the new bytes.
  if (EditBuffer.WatchChanges) [[unlikely]]
    NoteTextChange(TextSize(), 0, CountLineEnds(BehindText(), BehindText() + count));
  if (Journal.Recording) [[unlikely]]
    JournalInserted(TextSize(), static_cast<int64_t>(count));
  EditBuffer.TextEnd += static_cast<ptrdiff_t>(count);
}

void DropBehindText(std::size_t count) {
  if (EditBuffer.WatchChanges) [[unlikely]] {
    const auto size = static_cast<ptrdiff_t>(count);
    NoteTextChange(TextSize() - size, 0, -CountLineEnds(BehindText() - size, BehindText()));
  }
  // The journal gets the bytes while TextEnd still counts them, because their address and position
  // are worked out from it.
  if (Journal.Recording) [[unlikely]]
    JournalRemoved(TextSize() - static_cast<ptrdiff_t>(count), BehindText() - count, count);
  EditBuffer.TextEnd -= static_cast<ptrdiff_t>(count);
}
