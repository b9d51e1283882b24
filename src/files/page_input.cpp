// Page and line input: bytes of the current input are appended straight into
// the free area behind the text. A form feed ends a page and is dropped
// (unless EZ makes it ordinary); a read that finds no byte marks the end. A
// page that reaches the text limit ends at a line end, with a word, and a
// file that another program changed is not read on without one.
#include <algorithm>
#include <charconv>
#include <cstring>
#include <span>

#include "base/char_class.h"
#include "base/mode_flags.h"
#include "buffer/edit_buffer.h"
#include "errors/errors.h"
#include "files/file_identity.h"
#include "files/streams.h"
#include "journal/journal.h"
#include "terminal/terminal.h"

namespace {

constexpr std::size_t LongestLinePiece = 32767;
constexpr ptrdiff_t InputReserve = 1000;  // free bytes wanted before a read
constexpr unsigned char LineFeed = 10;
constexpr unsigned char VerticalTab = 11;
constexpr unsigned char FormFeed = 12;

bool FormFeedEndsPage() { return !FlagBit(ModeFlags.EZ, EzFormFeedOrdinary); }

// The first byte of bytes[0..n) that ends the read, or n.
std::size_t EndOfPiece(const unsigned char* bytes, std::size_t n, bool lines, bool formFeedEnds) {
  if (!lines) {
    const void* found = formFeedEnds ? std::memchr(bytes, FormFeed, n) : nullptr;
    return found ? static_cast<std::size_t>(static_cast<const unsigned char*>(found) - bytes) : n;
  }
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char c = bytes[i];
    if (c == LineFeed || c == VerticalTab || (c == FormFeed && formFeedEnds)) return i;
  }
  return n;
}

// A page that has passed a piece reads the rest of a regular file straight
// into the buffer, a piece at a time: small enough that the form-feed scan
// finds it still in the processor's cache, and that the bytes after a form
// feed fit back into the stream's own buffer.
constexpr std::size_t DirectReadPiece = 512 * 1024;

bool ReadsDirectly(const InputSlot& s, bool lines, std::size_t count, std::size_t limit) {
  return !lines && count >= DirectReadPiece && limit - count >= DirectReadPiece && HostRemainingBytes(s.Stream) >= 0 &&
         HostFileBufferIsEmpty(s.Stream);
}

// Reads the next bytes of a page straight to destination + count. The bytes
// after a form feed that ends the page go back to the stream. Returns 1 when
// the page ended or no byte came (the next read then marks the end), 0 to
// read on, -1 on a failure (reported).
int ReadDirectly(InputSlot& s, unsigned char* destination, bool formFeedEnds, std::size_t& count) {
  unsigned char* at = destination + count;
  const std::ptrdiff_t got = HostReadFileInto(s.Stream, at, DirectReadPiece);
  if (got < 0) ReportHostError();
  if (got <= 0) return got < 0 ? -1 : 1;
  const auto n = static_cast<std::size_t>(got);
  const std::size_t end = EndOfPiece(at, n, false, formFeedEnds);
  if (end < n && HostUnreadFile(s.Stream, at + end + 1, n - end - 1) < 0) {
    ReportHostError();
    return -1;
  }
  count += end;
  if (end == n) return 0;
  Streams.FormFeedFlag = -1;
  return 1;
}

// The bytes waiting in the stream, read from the file when none are: a
// watched file is first compared with the version being read (a change is
// reported and fails the read).
std::ptrdiff_t PeekInput(InputSlot& s, bool watched, const unsigned char*& bytes) {
  if (watched && HostFileBufferIsEmpty(s.Stream) && CheckInputUnchanged(s) < 0) return -1;
  const std::ptrdiff_t available = HostPeekFile(s.Stream, bytes);
  if (available < 0) ReportHostError();
  return available;
}

// Reads into destination up to limit bytes, ending after a line end when
// `lines` is set and at a form feed that ends pages, which is consumed but
// not stored. A read that gets nothing at all marks the end of the input. A
// failed read keeps the count of the bytes taken before it: they have left
// the stream and are the file's text. A watched file is read on only while
// it is the version being read.
int ReadPiece(InputSlot& s, unsigned char* destination, std::size_t limit, bool lines, bool watched,
              std::size_t& count) {
  const bool formFeedEnds = FormFeedEndsPage();
  count = 0;
  while (count < limit) {
    if (watched && HostFileBufferIsEmpty(s.Stream) && CheckInputUnchanged(s) < 0) return -1;
    if (ReadsDirectly(s, lines, count, limit)) {
      const int ended = ReadDirectly(s, destination, formFeedEnds, count);
      if (ended != 0) return ended < 0 ? -1 : 0;
      continue;
    }
    const unsigned char* bytes = nullptr;
    const std::ptrdiff_t available = PeekInput(s, false, bytes);
    if (available < 0) return -1;
    if (available == 0) {
      if (count == 0) s.EndOfFile = true;
      return 0;
    }
    const std::size_t n = std::min(static_cast<std::size_t>(available), limit - count);
    const std::size_t end = EndOfPiece(bytes, n, lines, formFeedEnds);
    const bool formFeed = end < n && bytes[end] == FormFeed;
    const std::size_t stored = end < n && !formFeed ? end + 1 : end;
    std::memcpy(destination + count, bytes, stored);
    count += stored;
    HostSkipFile(s.Stream, end < n ? end + 1 : n);
    if (formFeed) Streams.FormFeedFlag = -1;
    if (end < n) return 0;
  }
  return 0;
}

// The bytes input may append now: the free area, held to the text limit.
std::size_t InputRoom() {
  return std::min(static_cast<std::size_t>(FreeSize()), TextRoom(static_cast<std::size_t>(TextSize())));
}

// Whether input may append now, and if not, why: the host had no memory,
// or the page has reached its limit (the text limit, or the block's largest
// size).
enum class Room { Enough, MemoryFull, AtLimit };

// The storage to add so that `free` bytes free become at least 65000: more
// when the rest of the input needs it, doubling the block at most per step,
// so that reading a large page costs few resizes.
ptrdiff_t Growth(ptrdiff_t least) {
  const int64_t rest = HostRemainingBytes(Streams.InputSlots[Streams.CurrentInput].Stream);
  const ptrdiff_t doubled = StorageSize();
  const ptrdiff_t wanted =
      rest < 0 ? doubled : std::min<ptrdiff_t>(doubled, static_cast<ptrdiff_t>(rest) + InputReserve);
  return std::max(least, wanted);
}

// Keeps the gap at 64000 bytes at most and grows the block so that 65000
// bytes are free after the text, as far as the block's largest size allows.
Room GrowForInput() {
  ShrinkGap(GapReserve);
  if (FreeSize() >= InputReserve) return Room::Enough;
  const ptrdiff_t least = InputReserve - FreeSize() + GapReserve;
  const ptrdiff_t most = static_cast<ptrdiff_t>(MaxTextLength) - StorageSize();
  const ptrdiff_t grow = std::min(Growth(least), most);
  if (grow < least) return Room::AtLimit;
  return ReserveBehindText(grow) || (grow > least && ReserveBehindText(least)) ? Room::Enough : Room::MemoryFull;
}

// Makes room when little is free.
Room RoomForInput() {
  const Room room = FreeSize() < InputReserve ? GrowForInput() : Room::Enough;
  if (room != Room::Enough) return room;
  return InputRoom() > 0 ? Room::Enough : Room::AtLimit;
}

// Appends what ReadPiece delivers behind the text; a read that finds the end
// adds nothing. What a failed read took before it failed stays in the page,
// so that a later save of the page and the rest of the input loses nothing.
Result AppendInput(bool lines) {
  InputSlot& s = Streams.InputSlots[Streams.CurrentInput];
  NoteFileUse();
  const std::size_t limit = lines ? std::min(InputRoom(), LongestLinePiece) : InputRoom();
  std::size_t count = 0;
  const int read = ReadPiece(s, BehindText(), limit, lines, true, count);
  if (!s.EndOfFile) CommitBehindText(count);
  return read < 0 ? Fail(URL) : Success();
}

// The whole page is read in pieces as large as the free area: the pieces of
// a line only matter where lines are counted (ReadLine), so the page ends at
// the same byte, with the same flags, as when it is read line by line. A
// page of a file changed since it was opened is not begun.
Result FillPageTelling(Room& room) {
  Streams.FormFeedFlag = 0;
  room = Room::Enough;
  InputSlot& s = Streams.InputSlots[Streams.CurrentInput];
  if (!s.Open) return Fail(NFI);
  if (!s.EndOfFile && CheckInputUnchanged(s) < 0) return Fail(URL);
  while (!s.EndOfFile && Streams.FormFeedFlag == 0) {
    room = RoomForInput();
    if (room != Room::Enough) return Success();
    if (Result r = AppendInput(false); !r.Done()) return r;
  }
  return Success();
}

// The bytes this read added after the last line end among them go back to
// the input, to begin the next page. Without a line end among them, or
// without room in the stream to take them back, the page keeps them.
void GiveBackPartialLine(InputSlot& s, int32_t from) {
  const std::span<const unsigned char> added = TextPieces(from, TextSize()).After;
  const unsigned char* first = added.data();
  const unsigned char* end = first + added.size();
  const unsigned char* after = end;
  while (after > first && !IsLineTerminator(after[-1])) --after;
  if (after == first || after == end) return;
  const auto count = static_cast<std::size_t>(end - after);
  if (HostUnreadFile(s.Stream, after, count) == 0) DropBehindText(count);
}

void WarnOfCut(const InputSlot& s) {
  char position[24];
  const char* digitsEnd = std::to_chars(position, position + sizeof position, HostFilePosition(s.Stream)).ptr;
  const auto digits = static_cast<std::size_t>(digitsEnd - position);
  static const char before[] = "%Page cut at byte ";
  static const char middle[] = " of ";
  static const char after[] = ": the text limit\r\n";
  ZDspBf(before, sizeof before - 1);
  ZDspBf(position, digits);
  ZDspBf(middle, sizeof middle - 1);
  ZDspBf(s.Name, std::strlen(s.Name));
  TypeOwnText(after, sizeof after - 1);
}

// A page that reached the limit just before the end of the file, or just
// before a form feed that ends it, is whole. Any other is cut at its last
// line end, and a warning says where.
Result EndPageAtLimit(int32_t from) {
  InputSlot& s = Streams.InputSlots[Streams.CurrentInput];
  const unsigned char* bytes = nullptr;
  const std::ptrdiff_t waiting = PeekInput(s, true, bytes);
  if (waiting < 0) return Fail(URL);
  if (waiting == 0) {
    s.EndOfFile = true;
  } else if (bytes[0] == FormFeed && FormFeedEndsPage()) {
    HostSkipFile(s.Stream, 1);
    Streams.FormFeedFlag = -1;
  } else {
    GiveBackPartialLine(s, from);
    WarnOfCut(s);
  }
  return Success();
}

}  // namespace

int ReadStreamLine(int slot, unsigned char* destination, std::size_t limit, std::size_t& count) {
  return ReadPiece(Streams.InputSlots[slot], destination, std::min(limit, LongestLinePiece), true, false, count);
}

void MakeRoomForInput(bool& memoryFull) {
  if (GrowForInput() != Room::Enough) memoryFull = true;
}

Result ReadLine(bool& memoryFull) {
  Streams.FormFeedFlag = 0;
  if (!Streams.InputSlots[Streams.CurrentInput].Open) return Fail(NFI);
  if (Streams.InputSlots[Streams.CurrentInput].EndOfFile) return Success();
  if (RoomForInput() != Room::Enough) {
    memoryFull = true;
    return Success();
  }
  return AppendInput(true);
}

Result FillPage() {
  Room room = Room::Enough;
  return FillPageTelling(room);
}

Result ReadPage() {
  const int32_t from = TextSize();
  InputSlot& s = Streams.InputSlots[Streams.CurrentInput];
  if (s.Open && !s.EndOfFile) ++s.PagesRead;
  Room room = Room::Enough;
  if (Result r = FillPageTelling(room); !r.Done()) return r;
  return room == Room::AtLimit ? EndPageAtLimit(from) : Success();
}
