// The edit buffer's storage: allocation, growth of the gap, insertion at the
// pointer, moving the gap and the in-place deletions beside it. Every change of
// the five boundaries keeps TextStart <= GapStart <= GapEnd + 1 <= TextEnd + 1
// <= StorageEnd + 1.
#include "buffer/edit_buffer.h"

#include <algorithm>
#include <cstring>

#include "errors/errors.h"
#include "host/host.h"
#include "journal/journal.h"

EditBufferState EditBuffer;

namespace {

// The block, gap and free area included, stays within what 32-bit positions reach.
constexpr auto MaxBufferSize = static_cast<ptrdiff_t>(MaxTextLength);

// Moves the text after the gap up by k bytes, taking them from the free area
// and adding them to the gap.
void WidenGap(ptrdiff_t k) {
  unsigned char* after = EditBuffer.Block + EditBuffer.GapEnd + 1;
  MoveBlock(after + k, after, static_cast<std::size_t>(EditBuffer.TextEnd - EditBuffer.GapEnd));
  EditBuffer.GapEnd += k;
  EditBuffer.TextEnd += k;
}

// Adds `grow` bytes to the block and gives them to the gap; false, with
// nothing changed, when the host refuses the larger block.
bool ResizeForGap(ptrdiff_t grow) {
  if (!ReserveBehindText(grow)) return false;
  WidenGap(grow);
  return true;
}

// The gap a growth leaves beyond the insertion in a text of `length` bytes.
// A share of the text, not a fixed amount, so that a long run of insertions
// moves each byte of the text a bounded number of times however long the
// text is; a quarter keeps the gap a bounded share of the block.
ptrdiff_t GapAfterGrowth(ptrdiff_t length) { return std::max(GapReserve, length / 4); }

// The longest a text may grow: the test switch may lower the editor's limit.
std::size_t TextLimit() { return HostTextLimit != 0 && HostTextLimit < MaxTextLength ? HostTextLimit : MaxTextLength; }

// -count, or the most negative number when -count does not fit.
int32_t NegatedLength(std::size_t count) {
  const auto fitting = static_cast<uint32_t>(std::min(count, MaxTextLength + 1));
  return static_cast<int32_t>(0u - fitting);
}

// Tells the watcher of the `count` bytes just inserted before the pointer;
// kept out of the insertion's own path.
[[gnu::noinline, gnu::cold]] void NoteInsertion(std::size_t count) {
  const unsigned char* end = EditBuffer.Block + EditBuffer.GapStart;
  NoteTextChange(Dot() - static_cast<ptrdiff_t>(count), TextSize() - Dot(), CountLineEnds(end - count, end));
}

// Inserts `first` (when given) followed by `count` bytes of `text` with one
// growth of the gap at most. The block never passes MaxTextLength bytes, so
// an insertion that fits in the gap can pass the limit only when the test
// switch has lowered it; the check is left out of that common case.
Result InsertPieces(const unsigned char* first, const unsigned char* text, std::size_t count) {
  const std::size_t total = count + (first ? 1 : 0);
  EditBuffer.LastStringLength = NegatedLength(total);
  const bool fits = total <= static_cast<std::size_t>(GapSize());
  if ((!fits || HostTextLimit != 0) && !TextMayGrow(static_cast<std::size_t>(TextSize()), total)) {
    return Fail(MEM);
  }
  if (!fits) {
    if (Result r = GrowGap(static_cast<ptrdiff_t>(total)); !r.Done()) return r;
  }
  unsigned char* dest = EditBuffer.Block + EditBuffer.GapStart;
  if (first) *dest++ = *first;
  MoveBlock(dest, text, count);
  EditBuffer.GapStart += static_cast<ptrdiff_t>(total);
  EditBuffer.TextChanged = true;
  if (EditBuffer.WatchChanges) [[unlikely]]
    NoteInsertion(total);
  if (Journal.Recording) [[unlikely]]
    JournalInserted(Dot() - static_cast<ptrdiff_t>(total), static_cast<int64_t>(total));
  return Success();
}

}  // namespace

void NoteTextChange(ptrdiff_t from, ptrdiff_t unchangedEnd, int64_t lineEnds) {
  EditBuffer.ChangedFrom = std::min(EditBuffer.ChangedFrom, from);
  EditBuffer.UnchangedEnd = std::min(EditBuffer.UnchangedEnd, unchangedEnd);
  EditBuffer.LineEnds += lineEnds;
}

bool TextMayGrow(std::size_t length, std::size_t more) {
  const std::size_t limit = TextLimit();
  return length <= limit && more <= limit - length;
}

std::size_t TextRoom(std::size_t length) {
  const std::size_t limit = TextLimit();
  return length < limit ? limit - length : 0;
}

bool AllocateEditBuffer() {
  void* block = AllocateBlock(static_cast<std::size_t>(InitialBufferSize));
  if (!block) return false;
  EditBuffer.Block = static_cast<unsigned char*>(block);
  EditBuffer.GapStart = 0;
  EditBuffer.GapEnd = InitialBufferSize - GapReserve - 1;
  EditBuffer.TextEnd = EditBuffer.GapEnd;
  EditBuffer.StorageEnd = InitialBufferSize - 1;
  return true;
}

void ReleaseEditBuffer() {
  FreeBlock(EditBuffer.Block);
  EditBuffer.Block = nullptr;
  EditBuffer.GapStart = 0;
  EditBuffer.GapEnd = EditBuffer.TextEnd = EditBuffer.StorageEnd = -1;
}

void MoveBlock(unsigned char* dest, const unsigned char* src, std::size_t count) {
  if (count > 0) std::memmove(dest, src, count);
}

Result InsertText(const unsigned char* text, std::size_t count) { return InsertPieces(nullptr, text, count); }

Result InsertTextAfterChar(unsigned char first, const unsigned char* text, std::size_t count) {
  return InsertPieces(&first, text, count);
}

Result GrowGap(ptrdiff_t needed) {
  if (FreeSize() > FreeReserve) WidenGap(FreeSize() - FreeReserve);
  if (GapSize() >= needed) return Success();
  const ptrdiff_t least = needed - GapSize();
  const ptrdiff_t most = MaxBufferSize - StorageSize();
  if (least > most) return Fail(MEM);
  const ptrdiff_t fixed = least + GapReserve;
  const ptrdiff_t wanted = std::min(least + GapAfterGrowth(TextSize()), most);
  if (ResizeForGap(wanted) || (wanted > fixed && ResizeForGap(least))) return Success();
  return Fail(MEM);
}

void MoveGap(ptrdiff_t a) {
  unsigned char* block = EditBuffer.Block;
  if (a > 0) {
    MoveBlock(block + EditBuffer.GapStart, block + EditBuffer.GapEnd + 1, static_cast<std::size_t>(a));
    EditBuffer.GapStart += a;
    EditBuffer.GapEnd += a;
  } else if (a < 0) {
    EditBuffer.GapStart += a;
    EditBuffer.GapEnd += a;
    MoveBlock(block + EditBuffer.GapEnd + 1, block + EditBuffer.GapStart, static_cast<std::size_t>(-a));
  }
}

void DeleteAfterPointer(ptrdiff_t n) {
  if (EditBuffer.WatchChanges) [[unlikely]] {
    const unsigned char* after = EditBuffer.Block + EditBuffer.GapEnd + 1;
    NoteTextChange(Dot(), TextSize() - Dot() - n, -CountLineEnds(after, after + n));
  }
  if (Journal.Recording) [[unlikely]]
    JournalRemoved(Dot(), EditBuffer.Block + EditBuffer.GapEnd + 1, static_cast<std::size_t>(n));
  EditBuffer.GapEnd += n;
  EditBuffer.TextChanged = EditBuffer.TextChanged || n > 0;
}

void DeleteBeforePointer(ptrdiff_t n) {
  if (EditBuffer.WatchChanges) [[unlikely]] {
    const unsigned char* end = EditBuffer.Block + EditBuffer.GapStart;
    NoteTextChange(Dot() - n, TextSize() - Dot(), -CountLineEnds(end - n, end));
  }
  if (Journal.Recording) [[unlikely]]
    JournalRemoved(Dot() - n, EditBuffer.Block + EditBuffer.GapStart - n, static_cast<std::size_t>(n));
  EditBuffer.GapStart -= n;
  EditBuffer.TextChanged = EditBuffer.TextChanged || n > 0;
}

Result DeleteLastString() {
  const ptrdiff_t length = -ptrdiff_t{EditBuffer.LastStringLength};
  if (length < 0 || length > EditBuffer.GapStart) return Fail(DTB);
  DeleteBeforePointer(length);
  return Success();
}

void EmptyText() {
  if (Journal.Recording) [[unlikely]] {
    const TextPieceList pieces = TextPieces(0, TextSize());
    JournalRemoved(0, pieces.Before.data(), pieces.Before.size(), pieces.After.data(), pieces.After.size());
  }
  EditBuffer.GapStart = 0;
  EditBuffer.GapEnd = EditBuffer.TextEnd;
  EditBuffer.TextChanged = false;
  if (EditBuffer.WatchChanges) [[unlikely]]
    NoteTextChange(0, 0, -EditBuffer.LineEnds);
}

void WatchTextChanges(bool watch) {
  EditBuffer.WatchChanges = watch;
  EditBuffer.ChangedFrom = EditBuffer.UnchangedEnd = PTRDIFF_MAX;
  EditBuffer.LineEnds = 0;
  if (!watch) return;
  const TextPieceList pieces = TextPieces(0, TextSize());
  for (const auto piece : {pieces.Before, pieces.After}) {
    EditBuffer.LineEnds += CountLineEnds(piece.data(), piece.data() + piece.size());
  }
}
