// The scratch directory of one fuzzing process: its making and removal, the
// names that stay inside it, the budgets of bytes and files that keep one
// input from filling the disk, the seed files each input starts from, and a
// guard file beside it that shows whether anything outside was touched.
#include "fuzz/scratch.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "fuzz/fuzz_files.h"
#include "fuzz/scratch_seeds.h"

namespace {

constexpr std::size_t LongestName = 64;
// The shift gives 4,194,304 bytes (4 MiB), shared by all the files of one input.
constexpr std::size_t BytesPerInput = 4 << 20;
constexpr int FilesPerInput = 32;
constexpr char FilesName[] = "files";
constexpr char GuardName[] = "guard";
constexpr char GuardBytes[] = "outside the scratch directory\n";

// In memory where the system has such a file system. Only the files an
// input made, changed or removed are put back after it: writing all seed
// files anew for every input would cost most of its time.
char RootName[] = "/dev/shm/vinkx-fuzz.XXXXXX";
// mkdtemp writes the chosen name over the X's, so both templates must be writable arrays; the one
// used then serves as the path for rmdir at exit.
char DiskRootName[] = "/tmp/vinkx-fuzz.XXXXXX";
char* UsedRoot = RootName;
int Root = -1;
// A value of -1 means the directory has not been made yet, which ScratchDirectory tests.
int Directory = -1;
bool Restored = false;                  // the seed files were written once
std::vector<std::string> ChangedNames;  // files an input made, changed or removed
std::size_t BytesLeft = BytesPerInput;
int FilesLeft = FilesPerInput;

template <typename Visit>
void ForEachEntry(int directory, Visit visit) {
  // closedir closes the descriptor it was given, so a copy is handed over and the caller's stays
  // open. The copy shares its read position with the original, so without the rewind a second
  // listing would start where the last one ended.
  const int copy = dup(directory);
  DIR* listing = copy >= 0 ? fdopendir(copy) : nullptr;
  if (listing == nullptr) std::abort();
  rewinddir(listing);
  while (const dirent* entry = readdir(listing)) {
    if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
    visit(entry->d_name);
  }
  closedir(listing);
}

void EmptyDirectory() {
  ForEachEntry(Directory, [](const char* name) {
    if (unlinkat(Directory, name, 0) != 0) std::abort();
  });
}

void MakeRoot() {
  // When the first template fails, UsedRoot moves to the second, and that change is what makes the
  // next line try it; a second failure ends the process.
  if (mkdtemp(RootName) == nullptr) UsedRoot = DiskRootName;
  if (UsedRoot == DiskRootName && mkdtemp(DiskRootName) == nullptr) std::abort();
  Root = open(UsedRoot, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (Root < 0 || mkdirat(Root, FilesName, 0700) != 0) std::abort();
  const int guard = openat(Root, GuardName, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  const bool whole = guard >= 0 && write(guard, GuardBytes, sizeof GuardBytes - 1) == sizeof GuardBytes - 1;
  if (guard >= 0) close(guard);
  if (!whole) std::abort();
}

// Runs at exit. The order matters: a directory can be removed only when empty, so the files go
// before their directory, and that directory and the guard before the root. Root stays open until
// both unlinkat calls relative to it are done.
void RemoveDirectory() {
  CloseAllScratchFiles();
  EmptyDirectory();
  close(Directory);
  unlinkat(Root, FilesName, AT_REMOVEDIR);
  unlinkat(Root, GuardName, 0);
  close(Root);
  rmdir(UsedRoot);
}

bool GuardIsIntact() {
  // The guard text has 30 bytes and the buffer 32, so a guard that grew by one byte reads as 31
  // and fails the length test instead of passing as a matching prefix.
  char bytes[sizeof GuardBytes + 1] = {};
  const int guard = openat(Root, GuardName, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (guard < 0) return false;
  const ssize_t got = read(guard, bytes, sizeof bytes);
  close(guard);
  return got == sizeof GuardBytes - 1 && std::memcmp(bytes, GuardBytes, sizeof GuardBytes - 1) == 0;
}

}  // namespace

int ScratchDirectory() {
  if (Directory >= 0) return Directory;
  MakeRoot();
  Directory = openat(Root, FilesName, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (Directory < 0) std::abort();
  // Reached once, since later calls return early, so the removal is registered a single time.
  std::atexit(RemoveDirectory);
  return Directory;
}

bool ScratchNameIsUsable(const char* name) {
  const std::size_t length = std::strlen(name);
  // A name of 64 bytes passes and one of 65 is refused.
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
    // A refused request also uses up what was left: with 100 bytes remaining, asking for 101
    // fails, and so does asking for 1 afterwards, until the next input begins.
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

void MarkScratchChanged(const char* name) {
  // Each name is kept once, however often an input touches the file.
  if (!ScratchWasChanged(name)) ChangedNames.emplace_back(name);
}

bool ScratchWasChanged(const char* name) {
  for (const std::string& changed : ChangedNames) {
    if (changed == name) return true;
  }
  return false;
}

void BeginScratchInput(long failingCall) {
  ScratchDirectory();
  if (!Restored) {
    EmptyDirectory();
    WriteScratchSeeds(Directory);
    Restored = true;
  }
  for (const std::string& name : ChangedNames) {
    // ENOENT is accepted because the input may have removed the file itself, or noted a name whose
    // file was never created.
    if (unlinkat(Directory, name.c_str(), 0) != 0 && errno != ENOENT) std::abort();
    // Does nothing for a name that is not a seed, so such a file stays removed.
    RestoreScratchSeed(Directory, name.c_str());
  }
  ChangedNames.clear();
  BytesLeft = BytesPerInput;
  FilesLeft = FilesPerInput;
  BeginFileCalls(failingCall);
}

void EndScratchInput() { CloseAllScratchFiles(); }

bool ScratchFileExists(const char* name) {
  struct stat s {};
  // A symbolic link counts as an entry itself, even when its target is missing.
  return fstatat(ScratchDirectory(), name, &s, AT_SYMLINK_NOFOLLOW) == 0;
}

std::vector<std::string> ScratchFileNames() {
  std::vector<std::string> names;
  ForEachEntry(ScratchDirectory(), [&names](const char* name) { names.emplace_back(name); });
  return names;
}

bool ScratchOutsideIsUntouched() {
  ScratchDirectory();
  int entries = 0;
  bool known = true;
  ForEachEntry(Root, [&](const char* name) {
    ++entries;
    known = known && (std::strcmp(name, FilesName) == 0 || std::strcmp(name, GuardName) == 0);
  });
  // Names in a directory are unique, so two entries that are both known must be the files
  // directory and the guard; a missing guard gives a count of 1.
  return known && entries == 2 && GuardIsIntact();
}

void WriteScratchFile(const char* name, const void* bytes, std::size_t length) {
  // Noted before the file is touched, so the next input starts without it. The byte and file
  // budgets are not charged here.
  MarkScratchChanged(name);
  const int descriptor = openat(ScratchDirectory(), name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  const bool whole = descriptor >= 0 && write(descriptor, bytes, length) == static_cast<ssize_t>(length);
  if (descriptor >= 0) close(descriptor);
  if (!whole) std::abort();
}

std::string ReadScratchFile(const char* name) {
  std::string bytes;
  const int descriptor = openat(ScratchDirectory(), name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (descriptor < 0) return bytes;
  char piece[4096];
  // A file of 5000 bytes arrives as 4096 and then 904, and the following read returns 0 and ends
  // the loop.
  for (ssize_t got; (got = read(descriptor, piece, sizeof piece)) > 0;)
    bytes.append(piece, static_cast<std::size_t>(got));
  close(descriptor);
  return bytes;
}
