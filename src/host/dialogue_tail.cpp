// The dialogue's last words, kept while the screen is entered. Leaving the
// alternate screen for good brings the shell's screen back and with it the
// text that was there before the editor started; what the dialogue said last
// (a way out's messages, the name of a file that keeps the text) would go
// with the alternate screen, so it is typed again below the shell's text.
// A screen laid out again after a resize or a continue types it again in
// the dialogue's rows. The tail is a plain array and two counts, so that a
// termination signal's handler can type it with write alone.
#include "host/platform.h"

#include "host/host.h"
#include "host/host_internal.h"

#include <cstring>
#include <unistd.h>

namespace {

constexpr std::size_t TailSize = 8192;

struct DialogueTail {
  unsigned char bytes[TailSize];
  volatile std::size_t length;
};

DialogueTail Tail = {};

void WriteAll(const void* bytes, std::size_t count) {
  const auto* p = static_cast<const unsigned char*>(bytes);
  while (count > 0) {
    const ssize_t written = write(STDOUT_FILENO, p, count);
    if (written <= 0) return;
    p += written;
    count -= static_cast<std::size_t>(written);
  }
}

// Where the last `lines` lines of the tail begin.
std::size_t StartOfLastLines(std::size_t length, int lines) {
  std::size_t start = length;
  if (start > 0 && Tail.bytes[start - 1] == '\n') --start;
  while (start > 0) {
    if (Tail.bytes[start - 1] == '\n' && --lines <= 0) break;
    --start;
  }
  return start;
}

// Types the tail's last `lines` lines through `write`, from the first that
// is not empty, each line end as CR LF, and one more after the last line
// when `endLine`.
void TypeTail(int lines, void (*write)(const void*, std::size_t), bool endLine) {
  const std::size_t length = Tail.length;
  std::size_t from = StartOfLastLines(length, lines);
  while (from < length && (Tail.bytes[from] == '\n' || Tail.bytes[from] == '\r')) ++from;
  for (std::size_t i = from; i < length; ++i) {
    if (Tail.bytes[i] != '\n') continue;
    const std::size_t end = i > from && Tail.bytes[i - 1] == '\r' ? i - 1 : i;
    write(Tail.bytes + from, end - from);
    write("\r\n", 2);
    from = i + 1;
  }
  write(Tail.bytes + from, length - from);
  if (endLine && from < length) write("\r\n", 2);
}

}  // namespace

void KeepDialogue(const unsigned char* bytes, std::size_t count) {
  if (count >= TailSize) {
    std::memcpy(Tail.bytes, bytes + count - TailSize / 2, TailSize / 2);
    Tail.length = TailSize / 2;
    return;
  }
  std::size_t length = Tail.length;
  if (length + count > TailSize) {
    const std::size_t keep = TailSize / 2 > count ? TailSize / 2 - count : 0;
    std::memmove(Tail.bytes, Tail.bytes + length - keep, keep);
    length = keep;
  }
  std::memcpy(Tail.bytes + length, bytes, count);
  Tail.length = length + count;
}

void ForgetDialogue() { Tail.length = 0; }

void TypeDialogueAgain(int lines) {
  TypeTail(lines, WriteAll, true);
  Tail.length = 0;
}

void RetypeDialogue(int lines) { TypeTail(lines, HostScreenWrite, false); }
