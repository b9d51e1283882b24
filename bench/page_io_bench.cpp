// Benchmarks of page input and output through the file commands: a 32 MB file
// read as one page, the same bytes in 4 KB form-feed pages, and a page written
// out and closed (sync included), each reported in bytes per second.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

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
    RunText("HK:ER" + path + "\x1b");
    RunText(readPages);
    benchmark::DoNotOptimize(TextSize());
    RunText("HK:ER\x1b");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * FileBytes));
}

void BM_ReadOnePage(benchmark::State& state) {
  static const std::string path = WriteFile("vinkx-bench-one-page", false);
  ReadAll(state, path, "Y");
}
BENCHMARK(BM_ReadOnePage)->Unit(benchmark::kMillisecond);

void BM_ReadFormFeedPages(benchmark::State& state) {
  static const std::string path = WriteFile("vinkx-bench-pages", true);
  ReadAll(state, path, "<-1-^N;Y>");
}
BENCHMARK(BM_ReadFormFeedPages)->Unit(benchmark::kMillisecond);

void BM_WriteAndClosePage(benchmark::State& state) {
  static const std::string path = WriteFile("vinkx-bench-written", false);
  RunText("HK:ER" + path + "\x1b");
  RunText("Y");
  for (auto _ : state) {
    RunText(":EW" + path + ".out\x1b");
    RunText("PWEF");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * FileBytes));
  RunText("HK");
  std::remove((path + ".out").c_str());
}
BENCHMARK(BM_WriteAndClosePage)->Unit(benchmark::kMillisecond);

}  // namespace
