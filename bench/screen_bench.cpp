// The window's update after a one-character change in a large buffer: the
// time of the update and the bytes it writes to the terminal. The text is
// 100 MB by default; VINKX_SCREEN_BENCH_MB sets another size (1024 for the
// figure at 1 GB, which needs that much memory and a few seconds to fill).
// The terminal is the description TERM names (xterm-256color when unset),
// written to a scratch file while the bytes are counted and to /dev/null
// while the time is taken.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/mode_flags.h"
#include "buffer/edit_buffer.h"
#include "screen/screen.h"
#include "terminal/terminal.h"

namespace {

constexpr char Line[] = "the window shows the text around the pointer, one row a line.\n";

std::size_t TextBytes() {
  const char* megabytes = std::getenv("VINKX_SCREEN_BENCH_MB");
  const long size = megabytes != nullptr ? std::atol(megabytes) : 100;
  return static_cast<std::size_t>(size > 0 ? size : 100) << 20;
}

// A buffer of `size` bytes of lines, read in behind the text as a page is.
void FillBuffer(std::size_t size) {
  AllocateEditBuffer();
  ReserveBehindText(static_cast<ptrdiff_t>(size));
  unsigned char* into = BehindText();
  for (std::size_t done = 0; done < size; done += sizeof Line - 1) {
    std::memcpy(into + done, Line, std::min(sizeof Line - 1, size - done));
  }
  CommitBehindText(size);
}

// Standard output goes to the file open on `fd` until the returned copy of
// the old one is put back.
int RedirectOutput(int fd) {
  ZFlush();
  const int saved = dup(STDOUT_FILENO);
  dup2(fd, STDOUT_FILENO);
  return saved;
}

void RestoreOutput(int saved) {
  ZFlush();
  dup2(saved, STDOUT_FILENO);
  close(saved);
}

// One change and its update, then the change taken back and its update.
void ChangeAndUpdate() {
  const unsigned char x = 'x';
  benchmark::DoNotOptimize(InsertText(&x, 1).Done());
  UpdateScreen();
  DeleteBeforePointer(1);
  UpdateScreen();
}

// The bytes an update writes, on average over `updates` updates.
double BytesPerUpdate(int updates) {
  FILE* scratch = std::tmpfile();
  const int saved = RedirectOutput(fileno(scratch));
  for (int k = 0; k < updates / 2; ++k) ChangeAndUpdate();
  ZFlush();
  const off_t written = lseek(STDOUT_FILENO, 0, SEEK_CUR);
  RestoreOutput(saved);
  std::fclose(scratch);
  return static_cast<double>(written) / updates;
}

void BM_UpdateAfterOneCharacter(benchmark::State& state) {
  setenv("TERM", "xterm-256color", 0);
  const std::size_t size = TextBytes();
  FillBuffer(size);
  MoveGap(static_cast<ptrdiff_t>(size / 2) - Dot());
  ModeFlags.ET = static_cast<uint16_t>(ModeFlags.ET | EtReadOnly512);
  const int null = open("/dev/null", O_WRONLY);
  const int saved = RedirectOutput(null);
  SetScreenParameter(7, 8);
  UpdateScreen();
  RestoreOutput(saved);
  state.counters["bytes_per_update"] = BytesPerUpdate(1000);
  state.counters["text_MB"] = static_cast<double>(size >> 20);
  const int quiet = RedirectOutput(null);
  for (auto _ : state) ChangeAndUpdate();
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 2);
  SetScreenParameter(7, 0);
  RestoreOutput(quiet);
  close(null);
  ModeFlags.ET = static_cast<uint16_t>(ModeFlags.ET & ~EtReadOnly512);
  ReleaseEditBuffer();
}
BENCHMARK(BM_UpdateAfterOneCharacter)->Unit(benchmark::kMicrosecond);

}  // namespace
