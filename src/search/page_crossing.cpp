// Moving a forward page-crossing search (N, _, E_, FN, F_) on to the next
// page once the current one holds no further occurrence: N and FN write the
// page they leave, _ and F_ drop it unless that would lose text meant for an
// open output, E_ drops it always. At the end of the input the search fails.
#include "base/mode_flags.h"
#include "buffer/edit_buffer.h"
#include "errors/errors.h"
#include "files/streams.h"
#include "search/search.h"

namespace {

bool InputAtEnd() { return Streams.InputSlots[Streams.CurrentInput].EndOfFile; }

// The last page goes to the output as it stands, and the buffer is left empty.
Result WriteLastPage() {
  if (Result r = WritePage(Streams.CurrentOutput, TextPieces(0, TextSize()), Streams.FormFeedFlag == -1); !r.Done())
    return r;
  EmptyText();
  return Success();
}

Result WriteAndAdvance(bool& anotherPage) {
  if (InputAtEnd()) return WriteLastPage();
  if (Result r = AdvancePage(); !r.Done()) return r;
  anotherPage = true;
  return Success();
}

Result DiscardAndAdvance(bool& anotherPage) {
  EmptyText();
  if (InputAtEnd()) return Success();
  if (Result r = ReadPage(); !r.Done()) return r;
  anotherPage = true;
  return Success();
}

// Text in the buffer would be lost for an open output, unless ED allows it.
bool DropRefused() {
  return !EdBit(EdYankDespiteOutput) && Streams.OutputSlots[Streams.CurrentOutput].Open && TextSize() > 0;
}

}  // namespace

// Called for the page-crossing kinds only.
Result AdvanceSearchPage(SearchKind kind, bool& anotherPage) {
  anotherPage = false;
  if (kind == SearchKind::WritingPages) return WriteAndAdvance(anotherPage);
  if (kind == SearchKind::ReadingPages && DropRefused()) return Fail(YCA);
  return DiscardAndAdvance(anotherPage);
}
