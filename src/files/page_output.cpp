// Page output: ranges of the buffer go to an output slot as they lie in the
// storage, one piece on each side of the gap, so no text is moved or copied;
// a page ends with a form feed when the page flag says so. A write that fails
// loses no text: what it handed to the file is taken back (its text is still
// in the buffer), and what earlier writes left unwritten goes back to the
// front of the buffer, so that the text the file lacks is all in the buffer,
// in order.
#include <cstring>
#include <span>

#include "buffer/edit_buffer.h"
#include "errors/errors.h"
#include "files/file_identity.h"
#include "files/recovery.h"
#include "files/streams.h"
#include "journal/journal.h"
#include "terminal/terminal.h"

namespace {

constexpr unsigned char FormFeed = 12;

Result WritePiece(int slot, std::span<const unsigned char> piece) {
  return piece.empty() ? Success() : WriteStreamBytes(slot, piece.data(), piece.size());
}

Result WriteWholeBuffer(int slot, bool formFeed) { return WritePage(slot, TextPieces(0, TextSize()), formFeed); }

Result WriteOnce(int slot, const TextPieceList& pieces, bool formFeed) {
  if (Result r = WritePiece(slot, pieces.Before); !r.Done()) return r;
  if (Result r = WritePiece(slot, pieces.After); !r.Done()) return r;
  return formFeed ? WriteStreamBytes(slot, &FormFeed, 1) : Success();
}

// Runs an insertion at the start of the buffer; the pointer stays on the
// character it was on, and the last string stays the last string.
template <typename Insertion>
auto AtFront(Insertion insert) {
  const ptrdiff_t dot = Dot();
  const int32_t lastString = EditBuffer.LastStringLength;
  MoveGap(-dot);
  const auto result = insert();
  MoveGap(dot);
  EditBuffer.LastStringLength = lastString;
  return result;
}

// The text goes before all of the buffer's text.
Result InsertAtFront(const unsigned char* bytes, std::size_t count) {
  return AtFront([&] { return InsertText(bytes, count); });
}

// The bytes of the open file go before all of the buffer's text, in order;
// when they cannot all go, none stays and the answer is false.
bool InsertFileAtFront(HostFile* in) {
  return AtFront([&] {
    std::ptrdiff_t n = 0;
    for (;;) {
      const unsigned char* bytes = nullptr;
      n = HostPeekFile(in, bytes);
      if (n <= 0 || !InsertText(bytes, static_cast<std::size_t>(n)).Done()) break;
      HostSkipFile(in, static_cast<std::size_t>(n));
    }
    if (n != 0) DeleteBeforePointer(Dot());
    return n == 0;
  });
}

void NameWrittenFile(const char* name) {
  static const char kept[] = "% The text written so far is in ";
  ZDspBf(kept, sizeof kept - 1);
  ZDspBf(name, std::strlen(name));
  TypeLineEnd();
}

void WithdrawWrites(int slot, int64_t mark) {
  if (HostTakeBackWrites(Streams.OutputSlots[slot].Stream, mark) < 0) ReportHostError();
  KeepUnwrittenText(slot);
}

}  // namespace

Result WriteStreamBytes(int slot, const unsigned char* first, std::size_t count) {
  NoteFileUse();
  if (Zfwrite(first, count, Streams.OutputSlots[slot].Stream) == count) return Success();
  ReportHostError();
  return Fail(UWL);
}

Result WritePage(int slot, const TextPieceList& pieces, bool formFeed) {
  return WritePageCopies(slot, pieces, formFeed, 1);
}

Result WritePageCopies(int slot, const TextPieceList& pieces, bool formFeed, int32_t copies) {
  if (!Streams.OutputSlots[slot].Open) return Fail(NFO);
  NoteFileUse();
  const int64_t mark = HostTakenCount(Streams.OutputSlots[slot].Stream);
  for (int32_t i = 0; i < copies; ++i) {
    if (Result r = WriteOnce(slot, pieces, formFeed); !r.Done()) {
      WithdrawWrites(slot, mark);
      return r;
    }
  }
  NoteTextWritten(slot);
  return Success();
}

// Without room in the buffer the text stays pending in the file's own
// buffer, and the next write-out sends it first. So does the text of an
// output that is not the current one, which the buffer would send to the
// current output instead; the register output's text is still in its
// register.
void KeepUnwrittenText(int slot) {
  if (slot != Streams.CurrentOutput) return;
  HostFile* stream = Streams.OutputSlots[slot].Stream;
  const unsigned char* bytes = nullptr;
  const std::size_t count = HostPendingBytes(stream, bytes);
  if (count > 0 && InsertAtFront(bytes, count).Done()) {
    HostTakeBackWrites(stream, HostTakenCount(stream) - static_cast<int64_t>(count));
  }
}

// Every byte reached the file, none is known to be on the disk: the file's
// text goes back in front of the buffer and the file is cut back to nothing,
// so that the next write-out writes it again. Text that cannot go back (too
// much of it, or an output that is not the current one) stays in the file,
// which is named. Only the file the stream writes is read back, found by
// its name. The register output's text is still in its register.
void KeepTextOfFailedSync(int slot) {
  OutputSlot& s = Streams.OutputSlots[slot];
  const unsigned char* pending = nullptr;
  if (HostPendingBytes(s.Stream, pending) > 0) return KeepUnwrittenText(slot);
  const int64_t taken = HostTakenCount(s.Stream);
  if (s.InPlace || taken <= 0 || slot == RegisterOutputSlot) return;
  const auto size = static_cast<std::size_t>(TextSize());
  const bool fits = slot == Streams.CurrentOutput && TextMayGrow(size, static_cast<std::size_t>(taken));
  HostFile* in = nullptr;
  if (fits && HostCheckName(s.Stream, s.WrittenName) == 0) {
    in = HostOpenForReading(s.WrittenName, std::strlen(s.WrittenName));
  }
  const bool back = in != nullptr && InsertFileAtFront(in);
  if (in != nullptr) HostCloseFile(in);
  if (!back) return NameWrittenFile(s.WrittenName);
  if (HostTakeBackWrites(s.Stream, 0) < 0) ReportHostError();
}

Result AdvancePage() {
  if (Result r = WriteWholeBuffer(Streams.CurrentOutput, Streams.FormFeedFlag == -1); !r.Done()) return r;
  EmptyText();
  return ReadPage();
}

Result FinishFiles() {
  if (Result r = CheckTargetsBeforeFinishing(); !r.Done()) return r;
  if (Streams.OutputSlots[Streams.CurrentOutput].Open) {
    if (TextSize() > 0 || Streams.FormFeedFlag == -1) {
      if (Result r = WriteWholeBuffer(Streams.CurrentOutput, Streams.FormFeedFlag == -1); !r.Done()) return r;
      EmptyText();
    }
    while (Streams.InputSlots[Streams.CurrentInput].Open && !Streams.InputSlots[Streams.CurrentInput].EndOfFile) {
      if (Result r = FillPage(); !r.Done()) return r;
      if (Result r = WriteWholeBuffer(Streams.CurrentOutput, Streams.FormFeedFlag == -1); !r.Done()) return r;
      EmptyText();
    }
  }
  CloseInputFile(0);
  CloseInputFile(1);
  if (Result r = CloseOutputFile(0); !r.Done()) return r;
  if (Result r = CloseOutputFile(1); !r.Done()) return r;
  return Success();
}
