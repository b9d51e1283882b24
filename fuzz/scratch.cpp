// The scratch directory of one fuzzing process: its making and removal, the
// names that stay inside it, the budgets of bytes and files that keep one
// input from filling the disk, and the seed files each input starts from.
#include "fuzz/scratch.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "fuzz/fuzz_files.h"

namespace {

constexpr std::size_t LongestName = 64;
constexpr std::size_t BytesPerInput = 4 << 20;
constexpr int FilesPerInput = 32;

int Directory = -1;
char DirectoryName[] = "/tmp/vinkx-fuzz.XXXXXX";
std::size_t BytesLeft = BytesPerInput;
int FilesLeft = FilesPerInput;

struct SeedFile {
  const char* Name;
  const char* Bytes;
  std::size_t Length;
};

// Pages, CR LF pairs, NUL bytes, bytes above 127, vertical tabs, a missing
// final newline, an empty file, form feeds in a row and a command file.
constexpr char Pages[] = "one\ntwo foo\r\n\fthree\r\nfoo four\n\f\ffive";
constexpr char Binary[] = "\x00\x01\x7f\x80\xff\r\n\x0b\x00" "foo\x0c\x00";
constexpr char Commands[] = "1UA\x1b\x1bQA=\x1b\x1b";
const SeedFile Seeds[] = {
    {"a", Pages, sizeof Pages - 1},
    {"b", Binary, sizeof Binary - 1},
    {"a.txt", "", 0},
    {"c.vin", Commands, sizeof Commands - 1},
};
// A line longer than a line piece in a page of its own, then a page of short
// lines large enough that reading both makes the edit buffer grow.
constexpr std::size_t LongLine = 40000;
constexpr std::size_t ShortLines = 10000;
constexpr char ShortLine[] = "foo line\n";

void WriteSeed(const char* name, const char* bytes, std::size_t length) {
  const int descriptor = openat(Directory, name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (descriptor < 0) std::abort();
  const bool whole = write(descriptor, bytes, length) == static_cast<ssize_t>(length);
  close(descriptor);
  if (!whole) std::abort();
}

void WriteLongSeed() {
  constexpr std::size_t lines = ShortLines * (sizeof ShortLine - 1);
  static char bytes[LongLine + 2 + lines + 3];
  std::memset(bytes, 'x', LongLine);
  std::memcpy(bytes + LongLine, "\n\f", 2);
  for (std::size_t i = 0; i < ShortLines; ++i) {
    std::memcpy(bytes + LongLine + 2 + i * (sizeof ShortLine - 1), ShortLine, sizeof ShortLine - 1);
  }
  std::memcpy(bytes + LongLine + 2 + lines, "\fy\n", 3);
  WriteSeed("x.c", bytes, sizeof bytes);
}

void EmptyDirectory() {
  const int copy = dup(Directory);
  DIR* listing = copy >= 0 ? fdopendir(copy) : nullptr;
  if (listing == nullptr) std::abort();
  rewinddir(listing);
  while (const dirent* entry = readdir(listing)) {
    if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
    if (unlinkat(Directory, entry->d_name, 0) != 0) std::abort();
  }
  closedir(listing);
}

void RemoveDirectory() {
  CloseAllScratchFiles();
  EmptyDirectory();
  close(Directory);
  rmdir(DirectoryName);
}

}  // namespace

int ScratchDirectory() {
  if (Directory >= 0) return Directory;
  if (mkdtemp(DirectoryName) == nullptr) std::abort();
  Directory = open(DirectoryName, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (Directory < 0) std::abort();
  std::atexit(RemoveDirectory);
  return Directory;
}

bool ScratchNameIsUsable(const char* name) {
  const std::size_t length = std::strlen(name);
  if (length > LongestName) {
    errno = ENAMETOOLONG;
    return false;
  }
  if (length == 0) {
    errno = ENOENT;
    return false;
  }
  if (std::strchr(name, '/') != nullptr || std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) {
    errno = EACCES;
    return false;
  }
  return true;
}

bool TakeScratchBytes(std::size_t count) {
  if (count > BytesLeft) {
    BytesLeft = 0;
    errno = ENOSPC;
    return false;
  }
  BytesLeft -= count;
  return true;
}

bool TakeScratchFile() {
  if (FilesLeft == 0) {
    errno = ENOSPC;
    return false;
  }
  --FilesLeft;
  return true;
}

void BeginScratchInput(long failingCall) {
  ScratchDirectory();
  EmptyDirectory();
  for (const SeedFile& seed : Seeds) WriteSeed(seed.Name, seed.Bytes, seed.Length);
  WriteLongSeed();
  BytesLeft = BytesPerInput;
  FilesLeft = FilesPerInput;
  BeginFileCalls(failingCall);
}

void EndScratchInput() {
  CloseAllScratchFiles();
  EmptyDirectory();
}
