// Benchmarks of page input and output through the file commands: a 32 MB file
// read as one page, the same bytes in 4 KB form-feed pages, and a page written
// out and closed (sync included), each reported in bytes per second of wall
// time. Beside them, plain read() and write() calls move the same bytes from
// and to the page cache, the most the commands could reach.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench/interpreter_support.h"
#include "files/streams.h"

namespace {

constexpr std::size_t FileBytes = 32u << 20;
constexpr std::size_t PageBytes = 4096;

// Lines of letters and spaces with a fixed seed; with pages set, a form feed
// ends every 4 KB.
std::string MakeFile(bool pages) {
  std::string text(FileBytes, ' ');
  uint32_t seed = 4242;
  for (std::size_t i = 0; i < text.size(); ++i) {
    seed = seed * 1103515245u + 12345u;
    const uint32_t r = (seed >> 16) % 64;
    if (pages && i % PageBytes == PageBytes - 1) {
      text[i] = '\f';
    } else if (r == 0) {
      text[i] = '\n';
    } else if (r > 8) {
      text[i] = static_cast<char>('a' + r % 26);
    }
  }
  return text;
}

std::string WriteFile(const char* name, bool pages) {
  const std::string path = std::string("/tmp/") + name;
  std::ofstream(path, std::ios::binary) << MakeFile(pages);
  return path;
}

void ReadAll(benchmark::State& state, const std::string& path, const std::string& readPages) {
  for (auto _ : state) {
    RunStep("HK:ER" + path + "\x1b");
    RunStep(readPages);
    benchmark::DoNotOptimize(TextSize());
    RunStep("HK:ER\x1b");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * FileBytes));
}

void BM_ReadOnePage(benchmark::State& state) {
  static const std::string path = WriteFile("vinkx-bench-one-page", false);
  ReadAll(state, path, "Y");
}
BENCHMARK(BM_ReadOnePage)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadFormFeedPages(benchmark::State& state) {
  static const std::string path = WriteFile("vinkx-bench-pages", true);
  ReadAll(state, path, "<-1-^N;Y>");
}
BENCHMARK(BM_ReadFormFeedPages)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WriteAndClosePage(benchmark::State& state) {
  static const std::string path = WriteFile("vinkx-bench-written", false);
  RunStep("HK:ER" + path + "\x1b");
  RunStep("Y");
  for (auto _ : state) {
    RunStep(":EW" + path + ".out\x1b");
    RunStep("PWEF");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * FileBytes));
  RunStep("HK");
  std::remove((path + ".out").c_str());
}
BENCHMARK(BM_WriteAndClosePage)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole file read by one open and read() calls into storage that stays
// allocated between iterations, as the edit buffer does.
void BM_PlainRead(benchmark::State& state) {
  static const std::string path = WriteFile("vinkx-bench-one-page", false);
  std::vector<char> storage(FileBytes);
  for (auto _ : state) {
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    std::size_t got = 0;
    for (ssize_t n = 1; n > 0 && got < FileBytes; got += static_cast<std::size_t>(n)) {
      n = read(descriptor, storage.data() + got, FileBytes - got);
      if (n < 0) state.SkipWithError("read failed");
      if (n <= 0) break;
    }
    close(descriptor);
    benchmark::DoNotOptimize(storage.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * FileBytes));
}
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same durability as a page written over an existing file and closed:
// a new file written in pieces of a megabyte and synced, renamed over the
// old one, and the directory synced.
void BM_PlainWriteAndSync(benchmark::State& state) {
  const std::string text = MakeFile(false);
  const std::string path = "/tmp/vinkx-bench-plain.out";
  const std::string temporary = path + ".new";
  for (auto _ : state) {
    const int descriptor = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    for (std::size_t done = 0; done < text.size();) {
      const ssize_t n = write(descriptor, text.data() + done, std::min<std::size_t>(text.size() - done, 1 << 20));
      if (n <= 0) {
        state.SkipWithError("write failed");
        break;
      }
      done += static_cast<std::size_t>(n);
    }
    fsync(descriptor);
    close(descriptor);
    std::rename(temporary.c_str(), path.c_str());
    const int directory = open("/tmp", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    fsync(directory);
    close(directory);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * FileBytes));
  std::remove(path.c_str());
}
BENCHMARK(BM_PlainWriteAndSync)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
