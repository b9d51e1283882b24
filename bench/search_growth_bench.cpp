// How the cost of a search grows with the text, through the real driver, as
// the text doubles from 64 Ki to 1 Mi characters: runs tested under ^N and as
// an alternative at every candidate, where each candidate must cost no more
// than the pattern while the run itself is passed over once, a register set
// tested at every candidate, and a counted search that finds a one-character
// occurrence at every position.
#include <benchmark/benchmark.h>

#include <string>

#include "base/search_string.h"
#include "bench/interpreter_support.h"

namespace {

// The text in the buffer, the pointer at 0 so that it lies after the gap.
void LoadText(const std::string& text) {
  EnsureWorkAreas();
  if (EditBuffer.Block == nullptr) AllocateEditBuffer();
  EmptyText();
  static_cast<void>(InsertText(reinterpret_cast<const unsigned char*>(text.data()), text.size()));
  MoveGap(-Dot());
}

void SearchGrowing(benchmark::State& state, const std::string& text, const std::string& command) {
  LoadText(text);
  for (auto _ : state) benchmark::DoNotOptimize(RunText(command));
  state.SetComplexityN(state.range(0));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

std::size_t Size(const benchmark::State& state) { return static_cast<std::size_t>(state.range(0)); }

// Every candidate in a text of a's sees the run of a's after it, negated.
void BM_NegatedRepetition(benchmark::State& state) {
  SearchGrowing(state, std::string(Size(state), 'a'), "J:S\x05X\x0e\x05Mab\x1b");
}
BENCHMARK(BM_NegatedRepetition)
    ->RangeMultiplier(2)
    ->Range(64 << 10, 1 << 20)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

// The same through ^ES over a text of spaces.
void BM_NegatedBlanks(benchmark::State& state) {
  SearchGrowing(state, std::string(Size(state), ' '), "J:S\x05X\x0e\x05S.\x1b");
}
BENCHMARK(BM_NegatedBlanks)->RangeMultiplier(2)->Range(64 << 10, 1 << 20)->Complexity()->Unit(benchmark::kMillisecond);

// A run chosen among alternatives, followed by a mismatch at the text's end.
void BM_RepetitionAmongAlternatives(benchmark::State& state) {
  SearchGrowing(state, std::string(Size(state) - 1, 'a') + 'b', "J:S\x05X\x05[\x05Ma,b]c\x1b");
}
BENCHMARK(BM_RepetitionAmongAlternatives)
    ->RangeMultiplier(2)
    ->Range(64 << 10, 1 << 20)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

// A run after a single-character alternative, so that no run leads the comparison.
void BM_RepetitionAfterAlternatives(benchmark::State& state) {
  SearchGrowing(state, std::string(Size(state) - 1, 'a') + 'b', "J:S\x05X\x05[b,a]\x05Mac\x1b");
}
BENCHMARK(BM_RepetitionAfterAlternatives)
    ->RangeMultiplier(2)
    ->Range(64 << 10, 1 << 20)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

// A register set after the first construct, at every candidate of a text of
// a's: the set of the register's 4096 characters is built once per search.
void BM_RegisterSetAfterFirst(benchmark::State& state) {
  RunStep("^UA\0334096<:^UAb\x1b>");
  SearchGrowing(state, std::string(Size(state), 'a'), "J:S\x05Xa\x05GA\x1b");
}
BENCHMARK(BM_RegisterSetAfterFirst)
    ->RangeMultiplier(2)
    ->Range(64 << 10, 1 << 20)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

// Z occurrences of one letter each, counted through the whole text.
void BM_CountEveryLetter(benchmark::State& state) {
  std::string text;
  while (text.size() < Size(state)) text += "abcdefghij";
  text.resize(Size(state));
  SearchGrowing(state, text, "JZ:S\005A\x1b");
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_CountEveryLetter)
    ->RangeMultiplier(2)
    ->Range(64 << 10, 1 << 20)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

}  // namespace
