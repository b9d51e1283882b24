// Reverses the changes a journal unit holds, from the newest to the oldest:
// what a change inserted is deleted again, and what it removed inserted again
// at its position.
#include "buffer/journal_text.h"

#include <algorithm>

#include "buffer/edit_buffer.h"
#include "journal/journal.h"

namespace {

// The most the text grows above its present length while the unit's
// changes are reversed.
int64_t PeakGrowth(const JournalUnit& unit) {
  int64_t growth = 0;
  int64_t peak = 0;
  for (auto change = unit.Changes.rbegin(); change != unit.Changes.rend(); ++change) {
    growth -= change->InsertedLength;
    growth += change->RemovedLength;
    peak = std::max(peak, growth);
  }
  return peak;
}

}  // namespace

Result TakeBackTextChanges(const JournalUnit& unit) {
  if (Result r = GrowGap(static_cast<ptrdiff_t>(PeakGrowth(unit))); !r.Done()) return r;
  std::size_t end = unit.Removed.size();
  for (auto change = unit.Changes.rbegin(); change != unit.Changes.rend(); ++change) {
    MoveGap(ptrdiff_t{change->Position} - Dot());
    DeleteAfterPointer(change->InsertedLength);
    const auto length = static_cast<std::size_t>(change->RemovedLength);
    end -= length;
    const auto* text = reinterpret_cast<const unsigned char*>(unit.Removed.data()) + end;
    if (Result r = InsertText(text, length); !r.Done()) return r;
  }
  MoveGap(static_cast<ptrdiff_t>(unit.Pointer) - Dot());
  EditBuffer.TextChanged = unit.TextChanged;
  return Success();
}
