// The keyboard: one key per call from fd 0. From a pipe or file every byte
// arrives unchanged but NUL, which is dropped. On a terminal the erase
// character arrives as BS and the other of BS and DEL as DEL, and the
// escape sequences that cursor and function keys send arrive as extended keys
// (0 and a scan code), but only where a key press begins: at the start of a
// read, or right after another such sequence. An ESC anywhere else is the
// ESC key, so a burst of typed or pasted commands (ESC followed by `O` or `[`
// is common in them) arrives exactly as typed. Between the markers of a
// bracketed paste nothing is decoded, and the markers are never keys.
#include "host/platform.h"

#include "host/host.h"
#include "host/host_internal.h"
#include "host/key_queue.h"

#include <cstddef>

namespace {

constexpr int CtrlC = 3;
constexpr int Backspace = 8;
constexpr int Escape = 27;
constexpr int Delete = 127;
constexpr int ExtendedKey = 0;
constexpr int DeleteScanCode = 83;
// The scan code of every other function key and of a NUL byte; the key
// reader drops it.
constexpr int OtherScanCode = 255;
// A call that delivered no key (a paste marker or a piped NUL was dropped).
constexpr int NoKey = -1;
// Longer control sequences than this are not function keys.
constexpr std::size_t LongestSequence = 10;
// Inside a paste, how long the rest of an end marker that begins with the
// last byte read may take to arrive.
constexpr int PasteEndWaitMs = 50;

struct KeyboardState {
  int scanCode;       // the second half of an extended key, or -1
  bool inPaste;       // between the start and end markers of a bracketed paste
  bool lastPasted;    // the key delivered last came from inside a paste
  bool lastSequence;  // the key delivered last is an ESC that introduces a sequence
};

KeyboardState Keyboard = {-1, false, false, false};

int TakeHead() {
  const int byte = QueuedByte(0);
  DropQueued(1);
  return byte;
}

int Extended(int scanCode) {
  Keyboard.scanCode = scanCode;
  return ExtendedKey;
}

bool IsDigit(unsigned char byte) { return byte >= '0' && byte <= '9'; }
bool IsCursorFinal(unsigned char byte) { return (byte >= 'A' && byte <= 'D') || byte == 'H' || byte == 'F'; }
bool IsSingleShiftFinal(unsigned char byte) { return IsCursorFinal(byte) || (byte >= 'P' && byte <= 'S'); }

// The length of the function-key sequence at the head of the queue, its ESC
// included, when all its bytes are waiting; otherwise 0. Recognised: ESC O
// with a cursor, Home, End or F1-F4 letter; ESC [ with optional numeric
// parameters and a cursor, Home or End letter; ESC [ n ~ with parameters.
std::size_t SequenceLength() {
  if (!QueueHolds(2)) return 0;
  if (QueuedByte(1) == 'O') return QueueHolds(3) && IsSingleShiftFinal(QueuedByte(2)) ? 3 : 0;
  if (QueuedByte(1) != '[') return 0;
  for (std::size_t i = 2; i < LongestSequence && QueueHolds(i + 1); ++i) {
    const unsigned char byte = QueuedByte(i);
    if (byte == '~') return i > 2 && IsDigit(QueuedByte(2)) ? i + 1 : 0;
    if (IsCursorFinal(byte)) return i + 1;
    if (!IsDigit(byte) && byte != ';') return 0;
  }
  return 0;
}

// ESC [ 2 0 0 ~ starts a paste and ESC [ 2 0 1 ~ ends it: '0' or '1' for
// the marker that begins at index, or 0. Bytes still missing may arrive
// within waitMs each.
int PasteMarkerAt(std::size_t index, int waitMs) {
  constexpr char Marker[] = "\x1b[20?~";
  for (std::size_t i = 0; i + 1 < sizeof Marker; ++i) {
    if (!QueueHolds(index + i + 1, waitMs)) return 0;
    const unsigned char byte = QueuedByte(index + i);
    const bool fits = Marker[i] == '?' ? byte == '0' || byte == '1' : byte == static_cast<unsigned char>(Marker[i]);
    if (!fits) return 0;
  }
  return QueuedByte(index + 4);
}

// A marker at the head is dropped wherever it stands. Inside a paste the end
// marker may be read in pieces.
bool DropPasteMarker() {
  const int which = PasteMarkerAt(0, Keyboard.inPaste ? PasteEndWaitMs : 0);
  if (which == 0) return false;
  Keyboard.inPaste = which == '0';
  MarkReadStart(6);
  DropQueued(6);
  return true;
}

// The Delete key is always the extended key 0, 83; other sequences pass as
// typed when asked to, and are otherwise extended keys the reader drops.
int DecodeEscape(bool passSequences) {
  const std::size_t length = HeadStartsRead() ? SequenceLength() : 0;
  if (length == 0) return TakeHead();
  MarkReadStart(length);
  const bool isDelete = length == 4 && QueuedByte(1) == '[' && QueuedByte(2) == '3' && QueuedByte(3) == '~';
  if (passSequences && !isDelete) {
    Keyboard.lastSequence = true;
    return TakeHead();
  }
  DropQueued(length);
  return Extended(isDelete ? DeleteScanCode : OtherScanCode);
}

// The erase character is BS; where it is one of BS and DEL, the other is DEL,
// so that the two keys stay distinct whichever of them erases.
int TypedByteKey(unsigned char byte) {
  const int erase = TerminalEraseCharacter();
  if (byte == erase) return Backspace;
  const bool eraseIsBsOrDel = erase == Backspace || erase == Delete;
  if (eraseIsBsOrDel && (byte == Backspace || byte == Delete)) return Delete;
  return byte;
}

// The key at the head of the queue, or NoKey when a paste marker was there.
int TerminalKey(bool passSequences) {
  const unsigned char byte = QueuedByte(0);
  if (byte == Escape && DropPasteMarker()) return NoKey;
  if (Keyboard.inPaste) {
    Keyboard.lastPasted = true;
    return TakeHead();
  }
  if (byte == Escape) return DecodeEscape(passSequences);
  DropQueued(1);
  // A NUL byte has no key code of its own; as an extended key it is dropped
  // alone instead of taking the next key as its scan code.
  if (byte == 0) return Extended(OtherScanCode);
  return TypedByteKey(byte);
}

// A piped NUL has no key code of its own and is dropped. A pipe has no key
// presses to tell sequences apart by, so a piped ESC introduces one only
// when the rest of a function-key sequence is already waiting after it; an
// ESC that anything else follows, or nothing yet, is ESC. Nothing is waited
// for, and nothing is looked at ahead unless sequences pass.
int PipedKey(bool passSequences) {
  Keyboard.lastSequence = passSequences && QueuedByte(0) == Escape && SequenceLength() > 0;
  const int byte = TakeHead();
  return byte == 0 ? NoKey : byte;
}

// Drops the paste markers at the head of the queue, so that a marker alone
// does not count as a waiting key.
void DropWaitingMarkers() {
  while (QueueHolds(1) && QueuedByte(0) == Escape && DropPasteMarker()) {
  }
}

// The place of the first ^C queued outside a paste, or NotQueued.
constexpr std::size_t NotQueued = static_cast<std::size_t>(-1);
std::size_t FirstQueuedCtrlC() {
  bool inPaste = Keyboard.inPaste;
  for (std::size_t i = 0; i < QueuedCount(); ++i) {
    const unsigned char byte = QueuedByte(i);
    const int marker = byte == Escape ? PasteMarkerAt(i, 0) : 0;
    if (marker != 0) {
      inPaste = marker == '0';
      i += 5;
    } else if (byte == CtrlC && !inPaste) {
      return i;
    }
  }
  return NotQueued;
}

}  // namespace

bool CtrlCTypedAhead() {
  QueueWaitingBytes();
  return FirstQueuedCtrlC() != NotQueued;
}

void TakeTypedAheadCtrlC() {
  const std::size_t at = FirstQueuedCtrlC();
  if (at != NotQueued) RemoveQueued(at);
}

int HostReadKey(bool passSequences) {
  Keyboard.lastPasted = false;
  Keyboard.lastSequence = false;
  if (Keyboard.scanCode >= 0) {
    const int scanCode = Keyboard.scanCode;
    Keyboard.scanCode = -1;
    return scanCode;
  }
  for (;;) {
    switch (WaitForQueuedByte()) {
      case KeyWait::Interrupt: return HostTerminationSignal() != 0 ? HostTerminated : CtrlC;
      case KeyWait::End: return HostEndOfInput;
      case KeyWait::Failed: return HostReadFailed;
      case KeyWait::Byte: break;
    }
    const int key = HostKeyboardIsTerminal() ? TerminalKey(passSequences) : PipedKey(passSequences);
    if (key != NoKey) return key;
  }
}

bool HostKeyIsPasted() { return Keyboard.lastPasted; }

bool HostKeyBeginsSequence() { return Keyboard.lastSequence; }

bool HostKeyWaiting() {
  if (HostKeyboardIsTerminal()) DropWaitingMarkers();
  return Keyboard.scanCode >= 0 || HostInterruptPending.load(std::memory_order_relaxed) || KeyBytesWaiting();
}
