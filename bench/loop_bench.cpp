// Loops through the real driver: a counting loop of 10^7 passes, and a loop
// that builds a 10 MB text from a line copied into a register. Items are
// executed commands (dispatched command characters).
#include <benchmark/benchmark.h>

#include "bench/interpreter_support.h"

namespace {

void BM_CountingLoop(benchmark::State& state) {
  const std::string text = "0UA 10000000<%A> QA$";
  for (auto _ : state) benchmark::DoNotOptimize(RunText(text));
  // Per pass: % and > are dispatched.
  state.SetItemsProcessed(state.iterations() * 20000000);
}
BENCHMARK(BM_CountingLoop)->Unit(benchmark::kMillisecond);

void BM_BuildTenMegabytes(benchmark::State& state) {
  const std::string text =
      "HK IThe quick brown fox jumps over the lazy dog, and runs on and on.\n\x1b"
      " 0XA HK 163840<GA> Z$";
  for (auto _ : state) benchmark::DoNotOptimize(RunText(text));
  state.SetItemsProcessed(state.iterations() * 163840 * 2);
  state.SetBytesProcessed(state.iterations() * 163840 * 69);
}
BENCHMARK(BM_BuildTenMegabytes)->Unit(benchmark::kMillisecond);

}  // namespace
