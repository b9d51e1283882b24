// A replace of every occurrence of a phrase in 100 MB of text (144,000 of
// them) through the real driver, recorded in the journal as a command string
// typed at a terminal is, against the same replace unrecorded; the journal's
// memory after it, and the time of taking it back.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/interpreter_support.h"
#include "buffer/journal_text.h"
#include "journal/journal.h"

namespace {

constexpr std::size_t Occurrences = 144000;
constexpr std::size_t TextBytes = 100u << 20;
const std::string Replace = "J<:FSfree software\033libre software\033;>";

// Blocks of lines, each block holding the phrase once.
const std::string& Text() {
  static const std::string text = [] {
    const std::size_t block = TextBytes / Occurrences;
    std::string one = "free software ";
    while (one.size() < block - 1) one += one.size() % 64 == 63 ? '\n' : 'x';
    one += '\n';
    std::string all;
    all.reserve(block * Occurrences);
    for (std::size_t i = 0; i < Occurrences; ++i) all += one;
    return all;
  }();
  return text;
}

void LoadText() {
  EnsureWorkAreas();
  EmptyText();
  static_cast<void>(InsertText(reinterpret_cast<const unsigned char*>(Text().data()), Text().size()));
}

// Runs the replace as a typed string when `recorded`.
void RunReplace(bool recorded) {
  if (recorded) {
    BeginJournalUnit(Dot(), TextSize(), true, reinterpret_cast<const unsigned char*>(Replace.data()), Replace.size());
  }
  RunStep(Replace);
  if (recorded) static_cast<void>(EndJournalUnit(Dot()));
}

void BM_ReplaceEveryOccurrence(benchmark::State& state) {
  const bool recorded = state.range(0) != 0;
  for (auto _ : state) {
    state.PauseTiming();
    ClearJournal();
    LoadText();
    state.ResumeTiming();
    RunReplace(recorded);
  }
  state.counters["journal_bytes"] = static_cast<double>(Journal.HistoryTotal);
  state.counters["replaced_bytes"] = static_cast<double>(Occurrences * std::string("free software").size());
  ClearJournal();
  EmptyText();
}
BENCHMARK(BM_ReplaceEveryOccurrence)->ArgName("recorded")->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_UndoOfTheReplace(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    ClearJournal();
    LoadText();
    RunReplace(true);
    state.ResumeTiming();
    static_cast<void>(TakeBackTextChanges(*LastJournalUnit()));
  }
  ClearJournal();
  EmptyText();
}
BENCHMARK(BM_UndoOfTheReplace)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
