// Benchmarks of a register's text: appending one byte at a time, as :^U
// with a number does, range(0) times to an empty register.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "qregisters/qregisters.h"

namespace {

void BM_AppendRegisterBytes(benchmark::State& state) {
  const auto count = state.range(0);
  QRegister& q = QRegisters.GlobalQRegisters[10];
  QRegisters.CurrentQRegister = &q;
  for (auto _ : state) {
    for (int64_t i = 0; i < count; ++i) {
      const auto byte = static_cast<unsigned char>(i);
      static_cast<void>(AppendQRegisterText(&byte, 1));
    }
    benchmark::DoNotOptimize(q.TextStart);
    EmptyQRegister(q);
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_AppendRegisterBytes)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond);

}  // namespace
