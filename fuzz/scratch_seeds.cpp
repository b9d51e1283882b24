// The seed files of the scratch directory: short files of the kinds of bytes
// that matter to page input, and one long file that makes the buffer grow.
#include "fuzz/scratch_seeds.h"

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

struct SeedFile {
  const char* Name;
  const char* Bytes;
  std::size_t Length;
};

// Pages, CR LF pairs, NUL bytes, bytes above 127, vertical tabs, a missing
// final newline, an empty file, form feeds in a row and a command file.
constexpr char Pages[] = "one\ntwo foo\r\n\fthree\r\nfoo four\n\f\ffive";
constexpr char Binary[] = "\x00\x01\x7f\x80\xff\r\n\x0b\000foo\x0c\x00";
constexpr char Commands[] = "1UA\x1b\x1bQA=\x1b\x1b";
// A line longer than a line piece in a page of its own, then a page of short
// lines large enough that reading both makes the edit buffer grow.
constexpr std::size_t LongLine = 40000;
constexpr std::size_t ShortLines = 10000;
constexpr char ShortLine[] = "foo line\n";

const std::string& LongSeed() {
  static const std::string bytes = [] {
    std::string text(LongLine, 'x');
    text += "\n\f";
    for (std::size_t i = 0; i < ShortLines; ++i) text += ShortLine;
    return text + "\fy\n";
  }();
  return bytes;
}

SeedFile SeedAt(std::size_t k) {
  switch (k) {
    case 0: return {"a", Pages, sizeof Pages - 1};
    case 1: return {"b", Binary, sizeof Binary - 1};
    case 2: return {"a.txt", "", 0};
    case 3: return {"c.vin", Commands, sizeof Commands - 1};
    default: return {"x.c", LongSeed().data(), LongSeed().size()};
  }
}
constexpr std::size_t SeedCount = 5;

void WriteSeed(int directory, const SeedFile& seed) {
  const int descriptor = openat(directory, seed.Name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (descriptor < 0) std::abort();
  const bool whole = write(descriptor, seed.Bytes, seed.Length) == static_cast<ssize_t>(seed.Length);
  close(descriptor);
  if (!whole) std::abort();
}

bool HoldsExactly(int descriptor, const SeedFile& seed) {
  std::string read(seed.Length + 1, '\0');
  std::size_t got = 0;
  while (got < read.size()) {
    const ssize_t n = ::read(descriptor, read.data() + got, read.size() - got);
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  return got == seed.Length && std::memcmp(read.data(), seed.Bytes, seed.Length) == 0;
}

}  // namespace

void WriteScratchSeeds(int directory) {
  for (std::size_t k = 0; k < SeedCount; ++k) WriteSeed(directory, SeedAt(k));
}

void RestoreScratchSeed(int directory, const char* name) {
  for (std::size_t k = 0; k < SeedCount; ++k) {
    if (std::strcmp(SeedAt(k).Name, name) == 0) WriteSeed(directory, SeedAt(k));
  }
}

bool IsScratchSeed(const char* name) {
  for (std::size_t k = 0; k < SeedCount; ++k) {
    if (std::strcmp(SeedAt(k).Name, name) == 0) return true;
  }
  return false;
}

bool ScratchSeedIsIntact(int directory, const char* name) {
  for (std::size_t k = 0; k < SeedCount; ++k) {
    const SeedFile seed = SeedAt(k);
    if (std::strcmp(seed.Name, name) != 0) continue;
    const int descriptor = openat(directory, name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0) return false;
    const bool intact = HoldsExactly(descriptor, seed);
    close(descriptor);
    return intact;
  }
  return false;
}
