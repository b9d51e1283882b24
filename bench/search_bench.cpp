// Benchmarks of the search commands over 100 MB of English-like text, run
// through the real driver: a search for a string that does not occur (exact
// and case-blind), counting every occurrence of a word found about once per
// ten lines, replacing every occurrence, a case-blind search for a
// mixed-case word and one whose first construct is a class; beside them,
// memchr and memmem over the same bytes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "base/mode_flags.h"
#include "base/search_string.h"
#include "bench/interpreter_support.h"
#include "qregisters/qregisters.h"
#include "startup/start_up.h"

namespace {

constexpr std::size_t TextBytes = 100u << 20;

// None of these words holds "fox", "cat" or the absent words below.
// clang-format off
const char* const Vocabulary[] = {
    "the", "of", "and", "to", "in", "is", "was", "that", "for", "it", "with", "as", "his", "on",
    "be", "at", "by", "had", "not", "are", "but", "from", "or", "have", "an", "they", "which",
    "one", "you", "were", "her", "all", "she", "there", "would", "their", "we", "him", "been",
    "has", "when", "who", "will", "more", "no", "if", "out", "so", "said", "what", "up", "its",
    "about", "into", "than", "them", "can", "only", "other", "new", "some", "time", "could",
    "these", "two", "may", "then", "do", "first", "any", "my", "now", "such", "like", "our",
    "over", "man", "me", "even", "most", "made", "after", "also", "did", "many", "before",
    "must", "through", "years", "where", "much", "your", "way", "well", "down", "should",
    "because", "each", "just", "those", "people", "how", "too", "little", "state", "good",
    "very", "make", "world", "still", "own", "see", "men", "work", "long", "get", "here",
    "between", "both", "life", "being", "under", "never", "day", "same", "another", "know",
    "while", "last", "might", "us", "great", "old", "year", "off", "come", "since", "against",
    "go", "came", "right", "used", "take", "three", "water", "light", "house", "river",
};
// clang-format on

// Lines of about 60 characters, the first word capitalised, "fox" in about
// one line of ten.
std::string MakeProse(std::size_t size) {
  std::string text;
  text.reserve(size + 100);
  uint32_t seed = 2024;
  auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 8; };
  const std::size_t words = sizeof Vocabulary / sizeof Vocabulary[0];
  while (text.size() < size) {
    std::string line;
    const bool withFox = next() % 10 == 0;
    while (line.size() < 60) {
      if (!line.empty()) line += ' ';
      line += withFox && line.size() > 25 && line.find("fox") == std::string::npos ? "fox" : Vocabulary[next() % words];
    }
    line[0] = static_cast<char>(line[0] - 32);
    text += line;
    text += '\n';
  }
  text.resize(size);
  return text;
}

const std::string& Prose() {
  static const std::string text = MakeProse(TextBytes);
  return text;
}

// Puts the prose in the buffer with the pointer at 0, so that the text lies
// after the gap in one piece, as memchr and memmem see it.
void LoadProse() {
  if (SearchArea.SearchString == nullptr) AllocateWorkAreas();
  if (EditBuffer.Block == nullptr) AllocateEditBuffer();
  EmptyText();
  static_cast<void>(InsertText(reinterpret_cast<const unsigned char*>(Prose().data()), Prose().size()));
  MoveGap(-Dot());
}

const unsigned char* TextAfterGap() { return TextPieces(0, TextSize()).After.data(); }

void RunSearchCommand(benchmark::State& state, const std::string& command, int16_t ctrlX) {
  LoadProse();
  ModeFlags.CtrlX = ctrlX;
  for (auto _ : state) benchmark::DoNotOptimize(RunText(command));
  ModeFlags.CtrlX = 0;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * TextBytes));
}

void BM_SearchAbsentExact(benchmark::State& state) { RunSearchCommand(state, "J:Swaterfox\x1b", -1); }
BENCHMARK(BM_SearchAbsentExact)->Unit(benchmark::kMillisecond);

void BM_SearchAbsentCaseBlind(benchmark::State& state) { RunSearchCommand(state, "J:Swaterfox\x1b", 0); }
BENCHMARK(BM_SearchAbsentCaseBlind)->Unit(benchmark::kMillisecond);

void BM_SearchAbsentMixedCase(benchmark::State& state) { RunSearchCommand(state, "J:SThEoReM\x1b", 0); }
BENCHMARK(BM_SearchAbsentMixedCase)->Unit(benchmark::kMillisecond);

// The first construct is ^X, any character: the scan tests only the bytes after it.
void BM_SearchAbsentClassFirst(benchmark::State& state) { RunSearchCommand(state, "J:S\030aterfox\x1b", 0); }
BENCHMARK(BM_SearchAbsentClassFirst)->Unit(benchmark::kMillisecond);

void BM_CountWord(benchmark::State& state) {
  LoadProse();
  for (auto _ : state) benchmark::DoNotOptimize(RunText("J0Ua<:Sfox\x1b;%a\x1b>"));
  state.counters["found"] = QRegisters.GlobalQRegisters[QRegisterIndex('a')].Number;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * TextBytes));
}
BENCHMARK(BM_CountWord)->Unit(benchmark::kMillisecond);

// Each pass replaces every fox by cat, the next every cat by fox again.
void BM_ReplaceAll(benchmark::State& state) {
  LoadProse();
  const std::string commands[] = {"J<FSfox\033cat\x1b;>", "J<FScat\033fox\x1b;>"};
  int pass = 0;
  for (auto _ : state) benchmark::DoNotOptimize(RunText(commands[pass++ & 1]));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * TextBytes));
}
BENCHMARK(BM_ReplaceAll)->Unit(benchmark::kMillisecond);

void BM_Memchr(benchmark::State& state) {
  LoadProse();
  for (auto _ : state) benchmark::DoNotOptimize(std::memchr(TextAfterGap(), 1, TextBytes));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * TextBytes));
}
BENCHMARK(BM_Memchr)->Unit(benchmark::kMillisecond);

void MemmemFor(benchmark::State& state, const char* needle) {
  LoadProse();
  for (auto _ : state) benchmark::DoNotOptimize(memmem(TextAfterGap(), TextBytes, needle, std::strlen(needle)));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * TextBytes));
}

void BM_MemmemAbsent(benchmark::State& state) { MemmemFor(state, "waterfox"); }
BENCHMARK(BM_MemmemAbsent)->Unit(benchmark::kMillisecond);

void BM_MemmemAbsentMixedCase(benchmark::State& state) { MemmemFor(state, "ThEoReM"); }
BENCHMARK(BM_MemmemAbsentMixedCase)->Unit(benchmark::kMillisecond);

}  // namespace
