// The queue of keyboard bytes. From a terminal each read takes all the bytes
// that are waiting, so that the queue knows where one read ended and the next
// began; from a pipe or file one byte is read at a time, so that nothing is
// taken from fd 0 before the editor asks for it.
#include "host/platform.h"

#include "host/key_queue.h"

#include "host/host.h"
#include "host/host_internal.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <poll.h>
#include <sys/select.h>
#include <unistd.h>

namespace {

constexpr std::size_t QueueSize = 4096;

struct KeyQueue {
  unsigned char bytes[QueueSize];  // bytes[head..tail) wait, oldest first
  bool startsRead[QueueSize];      // the byte was the first that its read returned
  std::size_t head;
  std::size_t tail;
};

KeyQueue Queue = {{}, {}, 0, 0};

bool Readable(int waitMs) {
  pollfd keyboard = {STDIN_FILENO, POLLIN, 0};
  return poll(&keyboard, 1, waitMs) > 0;
}

// Moves the waiting bytes to the front, so that a read can append after them.
void Compact() {
  const std::size_t count = QueuedCount();
  std::memmove(Queue.bytes, Queue.bytes + Queue.head, count);
  std::memmove(Queue.startsRead, Queue.startsRead + Queue.head, count);
  Queue.head = 0;
  Queue.tail = count;
}

bool IsPassing(int error) { return error == EINTR || error == EAGAIN || error == EWOULDBLOCK; }

enum class ReadResult { Got, Nothing, End, Failed };

// One read from fd 0 appended to the queue.
ReadResult ReadMore() {
  if (Queue.tail == QueueSize) Compact();
  const std::size_t room = HostKeyboardIsTerminal() ? QueueSize - Queue.tail : 1;
  if (room == 0) return ReadResult::Nothing;
  const ssize_t got = read(STDIN_FILENO, Queue.bytes + Queue.tail, room);
  if (got > 0) {
    const auto count = static_cast<std::size_t>(got);
    std::memset(Queue.startsRead + Queue.tail, 0, count);
    Queue.startsRead[Queue.tail] = true;
    Queue.tail += count;
    return ReadResult::Got;
  }
  if (got == 0) return ReadResult::End;
  return IsPassing(errno) ? ReadResult::Nothing : ReadResult::Failed;
}

enum class Wait { Readable, Interrupt, ScreenChange, Again, Failed };

// Blocks until fd 0 is readable or an interrupt, a termination signal, a
// resize or a continue arrives. They stay blocked except inside pselect, so
// one that arrives just before the wait ends the wait instead of being
// missed by it.
Wait WaitUntilReadable() {
  sigset_t interrupt;
  sigemptyset(&interrupt);
  sigaddset(&interrupt, SIGINT);
  sigaddset(&interrupt, SIGALRM);
  sigaddset(&interrupt, SIGWINCH);
  sigaddset(&interrupt, SIGCONT);
  AddTerminationSignals(interrupt);
  sigset_t original;
  sigprocmask(SIG_BLOCK, &interrupt, &original);
  sigset_t waiting = original;
  for (int signalNumber = 1; signalNumber < NSIG; ++signalNumber) {
    if (sigismember(&interrupt, signalNumber) == 1) sigdelset(&waiting, signalNumber);
  }
  Wait result = Wait::Interrupt;
  if (ScreenChangeWaits()) {
    result = Wait::ScreenChange;
  } else if (!HostTakeInterrupt()) {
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

}  // namespace

KeyWait WaitForQueuedByte() {
  while (QueuedCount() == 0) {
    switch (WaitUntilReadable()) {
      case Wait::Interrupt: return KeyWait::Interrupt;
      case Wait::Failed: return KeyWait::Failed;
      case Wait::ScreenChange: FollowScreenChange(); continue;
      case Wait::Again: continue;
      case Wait::Readable:
        switch (ReadMore()) {
          case ReadResult::End: return KeyWait::End;
          case ReadResult::Failed: return KeyWait::Failed;
          default: break;
        }
    }
  }
  return KeyWait::Byte;
}

bool QueueHolds(std::size_t count, int waitMs) {
  while (QueuedCount() < count) {
    if (count > QueueSize || !Readable(waitMs) || ReadMore() != ReadResult::Got) return false;
  }
  return true;
}

unsigned char QueuedByte(std::size_t index) { return Queue.bytes[Queue.head + index]; }

bool HeadStartsRead() { return Queue.startsRead[Queue.head]; }

void MarkReadStart(std::size_t index) {
  if (index < QueuedCount()) Queue.startsRead[Queue.head + index] = true;
}

void DropQueued(std::size_t count) {
  Queue.head += count;
  if (Queue.head == Queue.tail) Queue.head = Queue.tail = 0;
}

void RemoveQueued(std::size_t index) {
  const std::size_t at = Queue.head + index;
  if (at + 1 < Queue.tail && Queue.startsRead[at]) Queue.startsRead[at + 1] = true;
  std::memmove(Queue.bytes + at, Queue.bytes + at + 1, Queue.tail - at - 1);
  std::memmove(Queue.startsRead + at, Queue.startsRead + at + 1, Queue.tail - at - 1);
  --Queue.tail;
  if (Queue.head == Queue.tail) Queue.head = Queue.tail = 0;
}

std::size_t QueuedCount() { return Queue.tail - Queue.head; }

void QueueWaitingBytes() {
  while (QueuedCount() < QueueSize && Readable(0) && ReadMore() == ReadResult::Got) {
  }
}

bool KeyBytesWaiting() { return QueuedCount() > 0 || Readable(0); }
