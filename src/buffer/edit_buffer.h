// The edit buffer: one heap block holding the page as text before the pointer,
// a gap, text after the pointer and a free area. Boundaries are offsets into
// the block with inclusive ends, so an empty gap has GapEnd == GapStart - 1.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "base/result.h"

struct EditBufferState {
  unsigned char* Block = nullptr;  // TextStart: the first byte of the block
  ptrdiff_t GapStart = 0;          // first byte of the gap; the pointer (dot)
  ptrdiff_t GapEnd = -1;           // last byte of the gap
  ptrdiff_t TextEnd = -1;          // last byte of the text after the gap
  ptrdiff_t StorageEnd = -1;       // last byte of the block
  int32_t LastStringLength = 0;    // minus the length of the last string inserted or found
  ptrdiff_t RangeStart = 0;        // offset of the first character of the computed range
  ptrdiff_t RangeEnd = -1;         // offset of its last character
  char RangeCommandName[6] = "";   // the name shown by POP for a bad range
  // True once an insertion or deletion has changed the text since the buffer
  // was last emptied or written whole; pages read into it change nothing.
  bool TextChanged = false;
  // Kept while WatchChanges is set, for a view of the text that must follow
  // it cheaply: the number of line ends (LF, VT, FF) in the text, the lowest
  // position a change reached and the number of characters at the end of the
  // text that no change reached since the watcher last reset the two.
  bool WatchChanges = false;
  int64_t LineEnds = 0;
  ptrdiff_t ChangedFrom = PTRDIFF_MAX;
  ptrdiff_t UnchangedEnd = PTRDIFF_MAX;
};

extern EditBufferState EditBuffer;

// No text (the page, a Q-register) grows past MaxTextLength bytes, so that its
// length and every position and count in it are 32-bit numbers. The host's
// test switch may lower the limit.
constexpr std::size_t MaxTextLength = INT32_MAX;
// True when a text of `length` bytes may take `more` bytes more.
bool TextMayGrow(std::size_t length, std::size_t more);
// How many bytes more a text of `length` bytes may take.
std::size_t TextRoom(std::size_t length);

constexpr ptrdiff_t InitialBufferSize = 128000;
constexpr ptrdiff_t GapReserve = 64000;  // the least gap left after a growth
constexpr ptrdiff_t FreeReserve = 1000;  // free area kept when the gap borrows from it

inline int32_t Dot() { return static_cast<int32_t>(EditBuffer.GapStart); }
inline int32_t TextSize() {
  return static_cast<int32_t>(EditBuffer.GapStart + (EditBuffer.TextEnd - EditBuffer.GapEnd));
}
inline ptrdiff_t GapSize() { return EditBuffer.GapEnd - EditBuffer.GapStart + 1; }
inline ptrdiff_t FreeSize() { return EditBuffer.StorageEnd - EditBuffer.TextEnd; }
// Offset in the block of text position p.
inline ptrdiff_t PositionOffset(ptrdiff_t p) {
  return p < EditBuffer.GapStart ? p : EditBuffer.GapEnd + 1 + (p - EditBuffer.GapStart);
}
inline unsigned char CharAt(ptrdiff_t p) { return EditBuffer.Block[PositionOffset(p)]; }
inline ptrdiff_t StorageSize() { return EditBuffer.StorageEnd + 1; }

// The storage that holds positions from .. to - 1 (0 <= from <= to <= Z):
// the piece before the gap and the piece after it, either of them empty.
// Every reader of a range of the text takes its bytes through these.
struct TextPieceList {
  std::span<const unsigned char> Before;
  std::span<const unsigned char> After;
};
TextPieceList TextPieces(ptrdiff_t from, ptrdiff_t to);
// The pieces of the range ComputeRange has just checked.
TextPieceList RangePieces();

// Appending behind the text, for page input and register files: bytes are
// written into the free area at BehindText(), then made the end of the text
// (CommitBehindText) or left there; the end of the text can be given back
// to the free area (DropBehindText).
// Gives the gap's bytes beyond `most` to the free area.
void ShrinkGap(ptrdiff_t most);
// Adds `grow` bytes to the free area; false, with nothing changed, when the
// host refuses the larger block.
bool ReserveBehindText(ptrdiff_t grow);
// The first free byte; FreeSize() bytes may be written from there.
inline unsigned char* BehindText() { return EditBuffer.Block + EditBuffer.TextEnd + 1; }
// The `count` bytes written at BehindText() become the end of the text.
void CommitBehindText(std::size_t count);
// The last `count` bytes of the text, all of them after the pointer, go
// back to the free area.
void DropBehindText(std::size_t count);

// Takes the initial 128000-byte block; false when the host refuses it.
bool AllocateEditBuffer();
void ReleaseEditBuffer();

// Copies count bytes; the two regions may overlap either way.
void MoveBlock(unsigned char* dest, const unsigned char* src, std::size_t count);
// Inserts count bytes at the pointer and leaves the pointer after them;
// LastStringLength becomes -count first, also when the insertion then fails
// with MEM, for lack of memory or because the text would pass its limit.
// The text must not lie in the edit buffer itself (growing may move the block).
Result InsertText(const unsigned char* text, std::size_t count);
// The same for the character `first` followed by the text, as one insertion.
Result InsertTextAfterChar(unsigned char first, const unsigned char* text, std::size_t count);
// Makes the gap hold at least needed bytes: first from the free area, keeping
// 1000 of it, then by resizing the block so that 64000 bytes of gap remain,
// or a quarter of the text once that is more, as far as the block's largest
// size allows. When a request larger than the shortfall plus 64000 is
// refused, the shortfall alone is asked for before MEM.
Result GrowGap(ptrdiff_t needed);
// Moves the gap by a characters; the caller guarantees 0 <= dot + a <= Z.
void MoveGap(ptrdiff_t a);
// The line ends (LF, VT, FF) among the bytes from start to end - 1.
int64_t CountLineEnds(const unsigned char* start, const unsigned char* end);
// Starts keeping the line ends and the reach of the changes (one count of
// the whole text), or stops.
void WatchTextChanges(bool watch);
// Notes a change for the watcher: it began at position `from`, the text now
// ends `unchangedEnd` characters after it, and it added `lineEnds` line
// ends (fewer than none for a deletion).
void NoteTextChange(ptrdiff_t from, ptrdiff_t unchangedEnd, int64_t lineEnds);
// The distance from the pointer to the n-th line boundary after it (n > 0) or
// to the start of the line 1 - n lines back (n <= 0); stays within 0..Z.
ptrdiff_t LineOffset(int32_t n);
// The in-place deletions; the caller has checked n <= Z - dot, n <= dot.
void DeleteAfterPointer(ptrdiff_t n);
void DeleteBeforePointer(ptrdiff_t n);
// Deletes the last string inserted or found: the -LastStringLength characters
// before the pointer. DTB, deleting nothing, when LastStringLength is not minus
// a number of characters that lie before the pointer, whatever set it.
Result DeleteLastString();
// The whole text becomes gap; the free area is untouched.
void EmptyText();
