// The terminal output streams: one buffer in front of fd 1 and one in front
// of fd 2, the cursor column counted from the bytes that pass through the one
// written last, and the bell on fd 2. Once a write to a stream's descriptor
// has failed the stream stays failed and writes nothing more.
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
  int descriptor;                          // where the bytes go
  unsigned char buffer[StreamBufferSize];  // bytes not yet written to the descriptor
  std::size_t used;                        // buffer[0..used) wait to be written
  std::size_t column;                      // bytes since the last CR or LF, less one per BS
  bool failed;                             // a write failed; the stream is dead
  bool returnBeforeLineFeed;               // the descriptor is a terminal without output processing
  bool afterReturn;                        // the last byte queued was a CR
  bool typeoutWaits;                       // some of the bytes waiting came from HostWriteTypeout
};

OutputStream Output = {STDOUT_FILENO, {}, 0, 0, false, false, false, false};
OutputStream Errors = {STDERR_FILENO, {}, 0, 0, false, false, false, false};
// The stream written last, whose column HostCursorColumn gives.
OutputStream* Last = &Output;

// An output left in non-blocking mode by another program is waited for.
bool WaitUntilWritable(int descriptor) {
  pollfd terminal = {descriptor, POLLOUT, 0};
  return poll(&terminal, 1, -1) > 0;
}

bool WriteAll(int descriptor, const unsigned char* bytes, std::size_t count) {
  while (count > 0) {
    const ssize_t written = write(descriptor, bytes, count);
    if (written > 0) {
      bytes += written;
      count -= static_cast<std::size_t>(written);
    } else if (written == 0) {
      return false;
    } else if (errno != EINTR && !((errno == EAGAIN || errno == EWOULDBLOCK) && WaitUntilWritable(descriptor))) {
      return false;
    }
  }
  return true;
}

bool Drain(OutputStream& stream) {
  if (stream.failed) {
    return false;
  }
  stream.failed = !WriteAll(stream.descriptor, stream.buffer, stream.used);
  stream.used = 0;
  stream.typeoutWaits = false;
  return !stream.failed;
}

// Queues bytes without counting them in the column. The bytes an output file
// on standard output holds go out before those of the terminal output.
bool Put(OutputStream& stream, const unsigned char* bytes, std::size_t count) {
  if (&stream == &Output) DrainStandardOutputFiles();
  if (stream.failed || (count > StreamBufferSize - stream.used && !Drain(stream))) {
    return false;
  }
  if (count >= StreamBufferSize) {
    stream.failed = !WriteAll(stream.descriptor, bytes, count);
    return !stream.failed;
  }
  std::memcpy(stream.buffer + stream.used, bytes, count);
  stream.used += count;
  return true;
}

void CountColumns(OutputStream& stream, const unsigned char* bytes, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    if (bytes[i] == CarriageReturn || bytes[i] == LineFeed) {
      stream.column = 0;
    } else if (bytes[i] == Backspace) {
      stream.column -= stream.column > 0 ? 1 : 0;
    } else {
      stream.column += 1;
    }
  }
}

// Queues the bytes with a CR before every line feed that lacks one.
bool PutReturningLines(OutputStream& stream, const unsigned char* bytes, std::size_t count) {
  static const unsigned char Return = CarriageReturn;
  std::size_t start = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const bool lacksReturn = bytes[i] == LineFeed && !(i > 0 ? bytes[i - 1] == CarriageReturn : stream.afterReturn);
    if (lacksReturn && (!Put(stream, bytes + start, i - start) || !Put(stream, &Return, 1))) return false;
    if (lacksReturn) start = i;
  }
  return Put(stream, bytes + start, count - start);
}

std::size_t WriteTo(OutputStream& stream, const void* bytes, std::size_t count) {
  const auto* text = static_cast<const unsigned char*>(bytes);
  if (count == 0) {
    return 0;
  }
  if (!(stream.returnBeforeLineFeed ? PutReturningLines(stream, text, count) : Put(stream, text, count))) {
    return 0;
  }
  stream.afterReturn = text[count - 1] == CarriageReturn;
  CountColumns(stream, text, count);
  Last = &stream;
  if (&stream == &Output && HostScreenEntered()) KeepDialogue(text, count);
  return count;
}

}  // namespace

void SetReturnBeforeLineFeed(bool on, bool onErrors) {
  Output.returnBeforeLineFeed = on;
  Errors.returnBeforeLineFeed = onErrors;
}

std::size_t HostWrite(const void* bytes, std::size_t count) { return WriteTo(Output, bytes, count); }

std::size_t HostWriteToErrors(const void* bytes, std::size_t count) { return WriteTo(Errors, bytes, count); }

std::size_t HostWriteTypeout(const void* bytes, std::size_t count) {
  const std::size_t written = WriteTo(Output, bytes, count);
  Output.typeoutWaits = Output.typeoutWaits || written > 0;
  return written;
}

void MoveOwnOutputToErrors() {
  if (Output.typeoutWaits || Output.used == 0) return;
  WriteTo(Errors, Output.buffer, Output.used);
  Output.used = 0;
}

void HostScreenWrite(const void* bytes, std::size_t count) {
  Put(Output, static_cast<const unsigned char*>(bytes), count);
}

bool HostFlush() {
  const bool errorsDrained = Drain(Errors);
  return Drain(Output) && errorsDrained;
}

int HostCursorColumn() {
  return Last->column < static_cast<std::size_t>(INT_MAX) ? static_cast<int>(Last->column) + 1 : INT_MAX;
}

bool HostOutputIsTerminal() {
  static const bool terminal = isatty(STDOUT_FILENO) != 0;
  return terminal;
}

bool HostErrorsAreTerminal() {
  static const bool terminal = isatty(STDERR_FILENO) != 0;
  return terminal;
}

void HostMoveCursorUp() { Put(*Last, reinterpret_cast<const unsigned char*>("\x1b[A"), 3); }

void HostMoveCursorToColumn(int column) {
  const int target = column < 1 ? 1 : column;
  char sequence[16] = "\x1b[";
  char* const digits = sequence + 2;
  char* const end = std::to_chars(digits, sequence + sizeof sequence - 1, target).ptr;
  *end = 'G';
  Put(*Last, reinterpret_cast<const unsigned char*>(sequence), static_cast<std::size_t>(end + 1 - sequence));
  Last->column = static_cast<std::size_t>(target - 1);
}

void HostWriteError(const char* text, std::size_t length) {
  Drain(Errors);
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
  Drain(Errors);
  while (write(STDERR_FILENO, &bell, 1) < 0 && errno == EINTR) {
  }
}
