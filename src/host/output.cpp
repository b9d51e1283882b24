// The terminal output stream: one buffer in front of fd 1, the cursor column
// counted from the bytes that pass through it, and the bell on fd 2. Once a
// write to fd 1 has failed the stream stays failed and writes nothing more.
// While the keyboard's raw mode has switched the terminal's own output
// processing off, a line feed that follows no carriage return gets one
// before it, so that a line of text still starts at the left margin.
#include "host/platform.h"

#include "host/host.h"
#include "host/host_internal.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstring>
#include <poll.h>
#include <unistd.h>

namespace {

constexpr std::size_t StreamBufferSize = 64 * 1024;
constexpr unsigned char Backspace = 8;
constexpr unsigned char LineFeed = 10;
constexpr unsigned char CarriageReturn = 13;

struct OutputStream {
  unsigned char buffer[StreamBufferSize];  // bytes not yet written to fd 1
  std::size_t used;                        // buffer[0..used) wait to be written
  std::size_t column;                      // bytes since the last CR or LF, less one per BS
  bool failed;                             // a write to fd 1 failed; the stream is dead
  bool returnBeforeLineFeed;               // fd 1 is a terminal without output processing
  bool afterReturn;                        // the last byte queued was a CR
};

OutputStream Stream = {};

// An output left in non-blocking mode by another program is waited for.
bool WaitUntilWritable() {
  pollfd terminal = {STDOUT_FILENO, POLLOUT, 0};
  return poll(&terminal, 1, -1) > 0;
}

bool WriteAll(const unsigned char* bytes, std::size_t count) {
  while (count > 0) {
    const ssize_t written = write(STDOUT_FILENO, bytes, count);
    if (written > 0) {
      bytes += written;
      count -= static_cast<std::size_t>(written);
    } else if (written == 0) {
      return false;
    } else if (errno != EINTR && !((errno == EAGAIN || errno == EWOULDBLOCK) && WaitUntilWritable())) {
      return false;
    }
  }
  return true;
}

bool Drain() {
  if (Stream.failed) {
    return false;
  }
  Stream.failed = !WriteAll(Stream.buffer, Stream.used);
  Stream.used = 0;
  return !Stream.failed;
}

// Queues bytes without counting them in the column.
bool Put(const unsigned char* bytes, std::size_t count) {
  if (Stream.failed || (count > StreamBufferSize - Stream.used && !Drain())) {
    return false;
  }
  if (count >= StreamBufferSize) {
    Stream.failed = !WriteAll(bytes, count);
    return !Stream.failed;
  }
  std::memcpy(Stream.buffer + Stream.used, bytes, count);
  Stream.used += count;
  return true;
}

void CountColumns(const unsigned char* bytes, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    if (bytes[i] == CarriageReturn || bytes[i] == LineFeed) {
      Stream.column = 0;
    } else if (bytes[i] == Backspace) {
      Stream.column -= Stream.column > 0 ? 1 : 0;
    } else {
      Stream.column += 1;
    }
  }
}

// Queues the bytes with a CR before every line feed that lacks one.
bool PutReturningLines(const unsigned char* bytes, std::size_t count) {
  static const unsigned char Return = CarriageReturn;
  std::size_t start = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const bool lacksReturn = bytes[i] == LineFeed && !(i > 0 ? bytes[i - 1] == CarriageReturn : Stream.afterReturn);
    if (lacksReturn && (!Put(bytes + start, i - start) || !Put(&Return, 1))) return false;
    if (lacksReturn) start = i;
  }
  return Put(bytes + start, count - start);
}

}  // namespace

void SetReturnBeforeLineFeed(bool on) { Stream.returnBeforeLineFeed = on; }

std::size_t HostWrite(const void* bytes, std::size_t count) {
  const auto* text = static_cast<const unsigned char*>(bytes);
  if (count == 0) {
    return 0;
  }
  if (!(Stream.returnBeforeLineFeed ? PutReturningLines(text, count) : Put(text, count))) {
    return 0;
  }
  Stream.afterReturn = text[count - 1] == CarriageReturn;
  CountColumns(text, count);
  if (HostScreenEntered()) KeepDialogue(text, count);
  return count;
}

void HostScreenWrite(const void* bytes, std::size_t count) { Put(static_cast<const unsigned char*>(bytes), count); }

bool HostFlush() { return Drain(); }

int HostCursorColumn() {
  return Stream.column < static_cast<std::size_t>(INT_MAX) ? static_cast<int>(Stream.column) + 1 : INT_MAX;
}

bool HostOutputIsTerminal() {
  static const bool terminal = isatty(STDOUT_FILENO) != 0;
  return terminal;
}

void HostMoveCursorUp() { Put(reinterpret_cast<const unsigned char*>("\x1b[A"), 3); }

void HostMoveCursorToColumn(int column) {
  const int target = column < 1 ? 1 : column;
  char sequence[16] = "\x1b[";
  char* const digits = sequence + 2;
  char* const end = std::to_chars(digits, sequence + sizeof sequence - 1, target).ptr;
  *end = 'G';
  Put(reinterpret_cast<const unsigned char*>(sequence), static_cast<std::size_t>(end + 1 - sequence));
  Stream.column = static_cast<std::size_t>(target - 1);
}

void HostWriteError(const char* text, std::size_t length) {
  while (length > 0) {
    const ssize_t written = write(STDERR_FILENO, text, length);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    text += written;
    length -= static_cast<std::size_t>(written);
  }
}

void HostRingBell() {
  const unsigned char bell = 7;
  while (write(STDERR_FILENO, &bell, 1) < 0 && errno == EINTR) {
  }
}
