// The cost of the execution driver per executed command character, on a long
// straight command text of numbers, operators and argument discards.
#include <benchmark/benchmark.h>

#include "bench/interpreter_support.h"

namespace {

void BM_DriverStraightText(benchmark::State& state) {
  std::string text;
  while (text.size() < 1000000) text += "12+34*5-6 $";
  for (auto _ : state) benchmark::DoNotOptimize(RunText(text));
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_DriverStraightText)->Unit(benchmark::kMillisecond);

}  // namespace
