// Benchmarks of the edit buffer over 100 MB of text: insertion at the pointer
// in small and large pieces and at the start of every line, moving the
// pointer across the whole text beside a plain memmove of the same bytes,
// and line counting in both directions.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "buffer/edit_buffer.h"

namespace {

constexpr std::size_t TextBytes = 100u << 20;

// English-like text: words of 1 to 9 letters, lines of about 60 characters.
std::vector<unsigned char> MakeProse(std::size_t size) {
  std::vector<unsigned char> text(size);
  uint32_t seed = 12345;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
  std::size_t column = 0;
  std::size_t word = 0;
  for (std::size_t i = 0; i < size; ++i) {
    if (word == 0) {
      word = 1 + (next() >> 16) % 9;
      if (column >= 55) {
        text[i] = '\n';
        column = 0;
        continue;
      }
      if (column > 0) {
        text[i] = ' ';
        ++column;
        continue;
      }
    }
    text[i] = static_cast<unsigned char>('a' + (next() >> 16) % 26);
    --word;
    ++column;
  }
  return text;
}

const std::vector<unsigned char>& Prose() {
  static const std::vector<unsigned char> text = MakeProse(TextBytes);
  return text;
}

// A fresh buffer holding the whole prose text with the pointer at Z.
void FillBuffer() {
  AllocateEditBuffer();
  static_cast<void>(InsertText(Prose().data(), Prose().size()));
}

void BM_InsertPieces(benchmark::State& state) {
  const auto piece = static_cast<std::size_t>(state.range(0));
  const unsigned char* text = Prose().data();
  for (auto _ : state) {
    AllocateEditBuffer();
    for (std::size_t done = 0; done < TextBytes; done += piece) static_cast<void>(InsertText(text + done, piece));
    benchmark::DoNotOptimize(EditBuffer.Block);
    ReleaseEditBuffer();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * TextBytes));
}
BENCHMARK(BM_InsertPieces)->Arg(1)->Arg(4096)->Unit(benchmark::kMillisecond);

// Six bytes at the start of every line of the first range(0) MB of the text,
// the pointer going forward: each growth of the gap moves the text after it,
// so the time per megabyte stays flat only when the gap grows with the text.
void BM_InsertAtLineStarts(benchmark::State& state) {
  const auto size = static_cast<std::size_t>(state.range(0)) << 20;
  static const unsigned char number[] = "12345\t";
  for (auto _ : state) {
    state.PauseTiming();
    AllocateEditBuffer();
    static_cast<void>(InsertText(Prose().data(), size));
    MoveGap(-TextSize());
    state.ResumeTiming();
    while (Dot() < TextSize()) {
      static_cast<void>(InsertText(number, sizeof number - 1));
      MoveGap(LineOffset(1));
    }
    benchmark::DoNotOptimize(EditBuffer.Block);
    state.PauseTiming();
    ReleaseEditBuffer();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}
BENCHMARK(BM_InsertAtLineStarts)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

// The floor for the insertions: the same bytes copied once into a new block,
// whose pages the system must supply just as it does for the growing buffer.
void BM_CopyIntoFreshBlock(benchmark::State& state) {
  for (auto _ : state) {
    std::unique_ptr<unsigned char[]> block(new unsigned char[TextBytes]);
    std::memcpy(block.get(), Prose().data(), TextBytes);
    benchmark::DoNotOptimize(block.get());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * TextBytes));
}
BENCHMARK(BM_CopyIntoFreshBlock)->Unit(benchmark::kMillisecond);

void BM_MovePointerAcross(benchmark::State& state) {
  FillBuffer();
  const ptrdiff_t z = TextSize();
  for (auto _ : state) {
    MoveGap(-z);
    MoveGap(z);
    benchmark::DoNotOptimize(EditBuffer.Block);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 2 * z);
  ReleaseEditBuffer();
}
BENCHMARK(BM_MovePointerAcross)->Unit(benchmark::kMillisecond);

// The same bytes moved by the same distance with memmove alone.
void BM_MemmoveAcross(benchmark::State& state) {
  FillBuffer();
  const auto z = static_cast<std::size_t>(TextSize());
  const auto gap = static_cast<std::size_t>(GapSize());
  unsigned char* block = EditBuffer.Block;
  for (auto _ : state) {
    std::memmove(block + gap, block, z);
    std::memmove(block, block + gap, z);
    benchmark::DoNotOptimize(block);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * 2 * z));
  ReleaseEditBuffer();
}
BENCHMARK(BM_MemmoveAcross)->Unit(benchmark::kMillisecond);

void BM_LineOffsetForward(benchmark::State& state) {
  FillBuffer();
  MoveGap(-TextSize());
  for (auto _ : state) benchmark::DoNotOptimize(LineOffset(INT32_MAX));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * TextSize());
  ReleaseEditBuffer();
}
BENCHMARK(BM_LineOffsetForward)->Unit(benchmark::kMillisecond);

void BM_LineOffsetBackward(benchmark::State& state) {
  FillBuffer();
  for (auto _ : state) benchmark::DoNotOptimize(LineOffset(INT32_MIN + 1));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * TextSize());
  ReleaseEditBuffer();
}
BENCHMARK(BM_LineOffsetBackward)->Unit(benchmark::kMillisecond);

// A short step, as one L command takes: the start of the line a few lines on.
void BM_LineOffsetFewLines(benchmark::State& state) {
  FillBuffer();
  MoveGap(-TextSize() / 2);
  for (auto _ : state) benchmark::DoNotOptimize(LineOffset(3));
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
  ReleaseEditBuffer();
}
BENCHMARK(BM_LineOffsetFewLines);

}  // namespace
