// The keyboard: one key per call from fd 0. On a terminal the erase character
// arrives as BS and the escape sequences of the cursor and function keys as
// extended keys (0 and a scan code); from a pipe or file every byte arrives
// unchanged. Bytes read ahead while looking at an escape sequence wait in a
// small queue and are delivered, oldest first, before fd 0 is read again.
#include "host/platform.h"

#include "host/host.h"
#include "host/host_internal.h"

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <poll.h>
#include <sys/select.h>
#include <unistd.h>

namespace {

constexpr int CtrlC = 3;
constexpr int Backspace = 8;
constexpr int Escape = 27;
constexpr int ExtendedKey = 0;
constexpr int DeleteScanCode = 83;
// The scan code of every other function key; the key reader drops it.
constexpr int OtherScanCode = 255;
// The wait for a key ended with an interrupt instead of a byte.
constexpr int Interrupted = -3;
// Longer sequences than this are delivered as typed.
constexpr std::size_t QueueSize = 32;

struct KeyQueue {
  unsigned char bytes[QueueSize];  // read from fd 0, not yet delivered, oldest first
  std::size_t count;               // bytes[0..count) are queued
  int scanCode;                    // the second half of an extended key, or -1
};

KeyQueue Queue = {{}, 0, -1};

bool InputReadable() {
  pollfd keyboard = {STDIN_FILENO, POLLIN, 0};
  return poll(&keyboard, 1, 0) > 0;
}

void DropQueued(std::size_t count) {
  Queue.count -= count;
  std::memmove(Queue.bytes, Queue.bytes + count, Queue.count);
}

int TakeQueued() {
  const int byte = Queue.bytes[0];
  DropQueued(1);
  return byte;
}

enum class Wait { Readable, Interrupt, Again, Failed };

// Blocks until fd 0 is readable or an interrupt arrives. SIGINT stays blocked
// except inside pselect, so an interrupt that arrives just before the wait
// ends the wait instead of being missed by it.
Wait WaitUntilReadable() {
  sigset_t interrupt;
  sigemptyset(&interrupt);
  sigaddset(&interrupt, SIGINT);
  sigset_t original;
  sigprocmask(SIG_BLOCK, &interrupt, &original);
  sigset_t waiting = original;
  sigdelset(&waiting, SIGINT);
  Wait result = Wait::Interrupt;
  if (!HostTakeInterrupt()) {
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(STDIN_FILENO, &readable);
    const int ready = pselect(STDIN_FILENO + 1, &readable, nullptr, nullptr, nullptr, &waiting);
    const bool again = ready == 0 || (ready < 0 && errno == EINTR);
    result = ready > 0 ? Wait::Readable : again ? Wait::Again : Wait::Failed;
  }
  sigprocmask(SIG_SETMASK, &original, nullptr);
  return result;
}

bool IsPassing(int error) { return error == EINTR || error == EAGAIN || error == EWOULDBLOCK; }

// The next byte of fd 0, Interrupted, or HostEndOfInput at its end or on an error.
int WaitForByte() {
  for (;;) {
    switch (WaitUntilReadable()) {
      case Wait::Interrupt:
        return Interrupted;
      case Wait::Failed:
        return HostEndOfInput;
      case Wait::Again:
        continue;
      case Wait::Readable:
        break;
    }
    unsigned char byte = 0;
    const ssize_t got = read(STDIN_FILENO, &byte, 1);
    if (got == 1) {
      return byte;
    }
    if (got == 0 || !IsPassing(errno)) {
      return HostEndOfInput;
    }
  }
}

// True when the queue holds a byte at index, reading bytes that are already
// waiting on fd 0 to fill it; never waits.
bool QueuedAt(std::size_t index) {
  while (Queue.count <= index) {
    unsigned char byte = 0;
    if (Queue.count == QueueSize || !InputReadable() || read(STDIN_FILENO, &byte, 1) != 1) {
      return false;
    }
    Queue.bytes[Queue.count++] = byte;
  }
  return true;
}

bool IsFinalByte(unsigned char byte) { return byte >= 0x40 && byte <= 0x7E; }
bool IsParameterByte(unsigned char byte) { return byte >= 0x20 && byte <= 0x3F; }

// The length of the complete control sequence (ESC [ parameters final, or
// ESC O final) at the head of the queue, its ESC already taken; 0 when the
// waiting bytes do not make one.
std::size_t SequenceLength() {
  if (!QueuedAt(0)) {
    return 0;
  }
  if (Queue.bytes[0] == 'O') {
    return QueuedAt(1) && IsFinalByte(Queue.bytes[1]) ? 2 : 0;
  }
  if (Queue.bytes[0] != '[') {
    return 0;
  }
  for (std::size_t i = 1; QueuedAt(i); ++i) {
    if (IsFinalByte(Queue.bytes[i])) {
      return i + 1;
    }
    if (!IsParameterByte(Queue.bytes[i])) {
      return 0;
    }
  }
  return 0;
}

// The Delete key is always the extended key 0, 83; other sequences pass as
// typed when asked to, and are otherwise extended keys the reader drops.
int DecodeEscape(bool passSequences) {
  const std::size_t length = SequenceLength();
  const bool isDelete = length == 3 && std::memcmp(Queue.bytes, "[3~", 3) == 0;
  if (length == 0 || (passSequences && !isDelete)) {
    return Escape;
  }
  DropQueued(length);
  Queue.scanCode = isDelete ? DeleteScanCode : OtherScanCode;
  return ExtendedKey;
}

int TerminalKey(int byte, bool passSequences) {
  if (byte == Escape) {
    return DecodeEscape(passSequences);
  }
  return byte == TerminalEraseCharacter() ? Backspace : byte;
}

}  // namespace

int HostReadKey(bool passSequences) {
  if (Queue.scanCode >= 0) {
    const int scanCode = Queue.scanCode;
    Queue.scanCode = -1;
    return scanCode;
  }
  const int byte = Queue.count > 0 ? TakeQueued() : WaitForByte();
  if (byte == Interrupted) {
    return CtrlC;
  }
  if (byte == HostEndOfInput || !HostKeyboardIsTerminal()) {
    return byte;
  }
  return TerminalKey(byte, passSequences);
}

bool HostKeyWaiting() {
  return Queue.scanCode >= 0 || Queue.count > 0 ||
         HostInterruptPending.load(std::memory_order_relaxed) || InputReadable();
}
