// Page output: ranges of the buffer go to an output slot as they lie in the
// storage, one piece on each side of the gap, so no text is moved or copied;
// a page ends with a form feed when the page flag says so.
#include <algorithm>

#include "buffer/edit_buffer.h"
#include "errors/errors.h"
#include "files/recovery.h"
#include "files/streams.h"

namespace {

constexpr unsigned char FormFeed = 12;

int WriteStorage(int slot, ptrdiff_t first, ptrdiff_t last) {
  if (last < first) return 0;
  return WriteStreamBytes(slot, EditBuffer.Block + first, static_cast<std::size_t>(last - first + 1));
}

int WriteWholeBuffer(int slot, bool formFeed) { return WritePage(slot, 0, EditBuffer.TextEnd, formFeed); }

}  // namespace

int WriteStreamBytes(int slot, const unsigned char* first, std::size_t count) {
  if (Zfwrite(first, count, OutputSlots[slot].Stream) == count) return 0;
  ReportHostError();
  return Fail(UWL);
}

int WritePage(int slot, ptrdiff_t from, ptrdiff_t to, bool formFeed) {
  if (!OutputSlots[slot].Open) return Fail(NFO);
  const ptrdiff_t beforeGap = EditBuffer.GapStart - 1;
  const ptrdiff_t afterGap = EditBuffer.GapEnd + 1;
  if (from < EditBuffer.GapStart && WriteStorage(slot, from, std::min(to, beforeGap)) < 0) return -1;
  if (to >= afterGap && WriteStorage(slot, std::max(from, afterGap), to) < 0) return -1;
  NoteTextWritten(slot);
  return formFeed ? WriteStreamBytes(slot, &FormFeed, 1) : 0;
}

int AdvancePage() {
  if (WriteWholeBuffer(CurrentOutput, FormFeedFlag == -1) < 0) return -1;
  EmptyText();
  return ReadPage();
}

int FinishFiles() {
  if (OutputSlots[CurrentOutput].Open) {
    if (TextSize() > 0 || FormFeedFlag == -1) {
      if (WriteWholeBuffer(CurrentOutput, FormFeedFlag == -1) < 0) return -1;
      EmptyText();
    }
    while (InputSlots[CurrentInput].Open && !InputSlots[CurrentInput].EndOfFile) {
      if (ReadPage() < 0 || WriteWholeBuffer(CurrentOutput, FormFeedFlag == -1) < 0) return -1;
      EmptyText();
    }
  }
  CloseInputFile(0);
  CloseInputFile(1);
  if (CloseOutputFile(0) < 0 || CloseOutputFile(1) < 0) return -1;
  return 0;
}
