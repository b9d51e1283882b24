// The cost of the execution driver per executed command character, on a long
// straight command text of numbers, operators and argument discards.
#include <benchmark/benchmark.h>

#include <string>

#include "core/dispatch.h"
#include "core/expression.h"
#include "core/interpreter.h"
#include "core/loops.h"
#include "core/macros.h"

namespace {

void BM_DriverStraightText(benchmark::State& state) {
  static bool ready = false;
  if (!ready) {
    AllocateWorkAreas();
    ready = true;
  }
  std::string text;
  while (text.size() < 1000000) text += "12+34*5-6 $";
  const auto* start = reinterpret_cast<const unsigned char*>(text.data());
  for (auto _ : state) {
    CommandStart = CommandCursor = start;
    CommandEnd = start + text.size() - 1;
    ModifierFlags = 0;
    MacroDepth = -1;
    LoopBase = LoopTop = -1;
    ExprBase = ExprTop = -1;
    benchmark::DoNotOptimize(RunCommandText());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_DriverStraightText)->Unit(benchmark::kMillisecond);

}  // namespace
