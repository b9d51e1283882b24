// The host file calls as the fuzzer runs them: real files, but only plain
// names inside the scratch directory, reached through its descriptor so that
// no path leaves it; small buffers, so that pieces and lines meet buffer
// ends often; the output held to the scratch budgets; one chosen call of an
// input failing as a disk or device would; and the name of every file a call
// creates, changes or removes noted, so that only those are put back after
// the input. (A file is written only through a handle that one of the
// creating calls made, so the calls on handles note nothing.)
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "fuzz/fuzz_files.h"
#include "fuzz/fuzz_host.h"
#include "fuzz/scratch.h"
#include "host/host.h"

struct HostFile {
  int Descriptor;
  std::size_t Next;   // reading: first unread byte
  std::size_t Used;   // bytes held in the buffer
  int64_t Remaining;  // reading a regular file: bytes not yet consumed; else -1
  bool Failed;        // writing: a write has failed, nothing more is written
  unsigned char Buffer[1024];
};

namespace {

constexpr int MostOpenFiles = 16;
HostFile* OpenFiles[MostOpenFiles] = {};
int LastFileError = 0;
long CallsBeforeFailure = 0;
unsigned TemporaryCount = 0;

int Fail() {
  LastFileError = errno;
  return -1;
}

// Counts a file call; true, with EIO, when it is the one chosen to fail.
bool Refused() {
  if (CallsBeforeFailure == 0 || --CallsBeforeFailure > 0) return false;
  errno = EIO;
  return true;
}

bool Usable(const char* name) { return ScratchNameIsUsable(name) || Fail() == 0; }

HostFile* Adopt(int descriptor, int64_t size) {
  HostFile** free = std::find(OpenFiles, OpenFiles + MostOpenFiles, nullptr);
  auto* file = free == OpenFiles + MostOpenFiles ? nullptr : static_cast<HostFile*>(std::malloc(sizeof(HostFile)));
  if (file == nullptr) {
    close(descriptor);
    errno = EMFILE;
    Fail();
    return nullptr;
  }
  *file = {descriptor, 0, 0, size, false, {}};
  *free = file;
  return file;
}

void Forget(HostFile* file) {
  *std::find(OpenFiles, OpenFiles + MostOpenFiles, file) = nullptr;
  close(file->Descriptor);
  std::free(file);
}

bool WriteAll(int descriptor, const unsigned char* bytes, std::size_t count) {
  if (Refused() || !TakeScratchBytes(count)) return Fail() == 0;
  while (count > 0) {
    const ssize_t written = write(descriptor, bytes, count);
    if (written <= 0) return Fail() == 0;
    bytes += written;
    count -= static_cast<std::size_t>(written);
  }
  return true;
}

bool Drain(HostFile* file) {
  if (file->Failed) return false;
  file->Failed = !WriteAll(file->Descriptor, file->Buffer, file->Used);
  file->Used = 0;
  return !file->Failed;
}

bool Exists(const char* name) {
  struct stat s {};
  return fstatat(ScratchDirectory(), name, &s, AT_SYMLINK_NOFOLLOW) == 0;
}

HostFileStatus StatusFrom(const struct stat& s) {
  return {static_cast<unsigned>(s.st_mode & 07777),
          static_cast<int64_t>(s.st_uid),
          static_cast<int64_t>(s.st_gid),
          static_cast<uint64_t>(s.st_nlink),
          S_ISREG(s.st_mode),
          {static_cast<int64_t>(s.st_atim.tv_sec), static_cast<int64_t>(s.st_atim.tv_nsec),
           static_cast<int64_t>(s.st_mtim.tv_sec), static_cast<int64_t>(s.st_mtim.tv_nsec)}};
}

}  // namespace

void CloseAllScratchFiles() {
  for (HostFile* file : OpenFiles) {
    if (file != nullptr) Forget(file);
  }
}

void BeginFileCalls(long failingCall) {
  TemporaryCount = 0;
  LastFileError = 0;
  CallsBeforeFailure = failingCall;
}

bool HostNameIsUsable(const char* name, std::size_t length) {
  if (std::memchr(name, '\0', length) == nullptr) return true;
  errno = EINVAL;
  return Fail() == 0;
}

HostFile* HostOpenForReading(const char* name, std::size_t length) {
  if (!HostNameIsUsable(name, length) || !Usable(name)) return nullptr;
  if (Refused()) return Fail(), nullptr;
  const int descriptor = openat(ScratchDirectory(), name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (descriptor < 0) return Fail(), nullptr;
  struct stat s {};
  if (fstat(descriptor, &s) != 0) {
    Fail();
    close(descriptor);
    return nullptr;
  }
  return Adopt(descriptor, static_cast<int64_t>(s.st_size));
}

HostOwnFile HostOpenOwnFile(const char* name, HostFile*& file) {
  file = nullptr;
  if (!Usable(name)) return HostOwnFile::Failed;
  if (Refused()) return Fail(), HostOwnFile::Failed;
  const int descriptor = openat(ScratchDirectory(), name, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (descriptor < 0) {
    Fail();
    if (errno == ENOENT) return HostOwnFile::Missing;
    return errno == ELOOP ? HostOwnFile::Link : HostOwnFile::Failed;
  }
  struct stat s {};
  if (fstat(descriptor, &s) != 0 || !S_ISREG(s.st_mode)) {
    close(descriptor);
    return HostOwnFile::NotOrdinary;
  }
  file = Adopt(descriptor, static_cast<int64_t>(s.st_size));
  return file != nullptr ? HostOwnFile::Opened : HostOwnFile::Failed;
}

HostFile* HostCreateForWriting(const char* name) {
  if (!Usable(name)) return nullptr;
  MarkScratchChanged(name);
  if (Refused() || (!Exists(name) && !TakeScratchFile())) return Fail(), nullptr;
  const int descriptor = openat(ScratchDirectory(), name, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (descriptor < 0) return Fail(), nullptr;
  return Adopt(descriptor, -1);
}

HostFile* HostCreateNew(const char* name) {
  if (!Usable(name)) return nullptr;
  MarkScratchChanged(name);
  if (Exists(name)) errno = EEXIST;
  if (Refused() || Exists(name) || !TakeScratchFile()) return Fail(), nullptr;
  const int descriptor = openat(ScratchDirectory(), name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (descriptor < 0) return Fail(), nullptr;
  return Adopt(descriptor, -1);
}

HostFile* HostCreateTemporary(const char* target, char* written) {
  if (!Usable(target)) return nullptr;
  if (Refused() || !TakeScratchFile()) return Fail(), nullptr;
  for (;;) {
    std::snprintf(written, HostNameSize, "vinkx.%06u", TemporaryCount++);
    MarkScratchChanged(written);
    const int descriptor = openat(ScratchDirectory(), written, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (descriptor >= 0) return Adopt(descriptor, -1);
    if (errno != EEXIST) return Fail(), nullptr;
  }
}

std::ptrdiff_t HostPeekFile(HostFile* file, const unsigned char*& bytes) {
  if (file->Next == file->Used) {
    if (Refused()) return Fail();
    const ssize_t got = read(file->Descriptor, file->Buffer, sizeof file->Buffer);
    if (got < 0) return Fail();
    file->Next = 0;
    file->Used = static_cast<std::size_t>(got);
  }
  bytes = file->Buffer + file->Next;
  return static_cast<std::ptrdiff_t>(file->Used - file->Next);
}

void HostSkipFile(HostFile* file, std::size_t n) {
  file->Next += n;
  file->Remaining = std::max<int64_t>(file->Remaining - static_cast<int64_t>(n), 0);
}

int64_t HostRemainingBytes(HostFile* file) { return file->Remaining; }

bool HostFileBufferIsEmpty(HostFile* file) { return file->Next == file->Used; }

std::ptrdiff_t HostReadFileInto(HostFile* file, unsigned char* destination, std::size_t n) {
  if (Refused()) return Fail();
  const ssize_t got = read(file->Descriptor, destination, n);
  if (got < 0) return Fail();
  if (file->Remaining >= 0) file->Remaining = std::max<int64_t>(file->Remaining - got, 0);
  return got;
}

// The small buffer takes a few bytes back; more are read again from the file.
int HostUnreadFile(HostFile* file, const unsigned char* bytes, std::size_t n) {
  if (n > 512 * 1024) {
    errno = EINVAL;
    return Fail();
  }
  if (n <= sizeof file->Buffer) {
    std::memcpy(file->Buffer, bytes, n);
    file->Next = 0;
    file->Used = n;
  } else if (lseek(file->Descriptor, -static_cast<off_t>(n), SEEK_CUR) < 0) {
    return Fail();
  }
  if (file->Remaining >= 0) file->Remaining += static_cast<int64_t>(n);
  return 0;
}

std::size_t HostWriteFile(HostFile* file, const void* bytes, std::size_t count) {
  const auto* text = static_cast<const unsigned char*>(bytes);
  if (file->Failed) return 0;
  if (count > sizeof file->Buffer - file->Used) {
    if (!Drain(file)) return 0;
    if (count >= sizeof file->Buffer) {
      file->Failed = !WriteAll(file->Descriptor, text, count);
      return file->Failed ? 0 : count;
    }
  }
  std::memcpy(file->Buffer + file->Used, text, count);
  file->Used += count;
  return count;
}

// What a sync makes durable is not what the fuzzer looks at: it only writes out.
int HostSyncFile(HostFile* file) { return Drain(file) ? 0 : -1; }

int HostCloseFile(HostFile* file) {
  const bool refused = Refused();
  Forget(file);
  return refused ? Fail() : 0;
}

int HostFileStatusOf(HostFile* file, HostFileStatus& status) {
  struct stat s {};
  if (Refused() || fstat(file->Descriptor, &s) != 0) return Fail();
  status = StatusFrom(s);
  return 0;
}

int HostStatus(const char* name, HostFileStatus& status) {
  struct stat s {};
  if (!Usable(name)) return -1;
  if (Refused() || fstatat(ScratchDirectory(), name, &s, AT_SYMLINK_NOFOLLOW) != 0) return Fail();
  status = StatusFrom(s);
  return 0;
}

bool HostMayWrite(const char* name) {
  if (!Usable(name)) return false;
  return faccessat(ScratchDirectory(), name, W_OK, 0) == 0 || Fail() == 0;
}

// The scratch directory holds no symbolic links: nothing here makes one.
int HostResolveLink(const char*, char*) { return 0; }

int HostSetMode(HostFile* file, unsigned mode) {
  if (Refused() || fchmod(file->Descriptor, static_cast<mode_t>(mode)) != 0) return Fail();
  return 0;
}

int HostSetOwner(HostFile* file, int64_t owner, int64_t group) {
  if (Refused() || fchown(file->Descriptor, static_cast<uid_t>(owner), static_cast<gid_t>(group)) != 0) return Fail();
  return 0;
}

int HostSetTimes(HostFile* file, const HostFileTimes& times) {
  const timespec both[2] = {{static_cast<time_t>(times.AccessSeconds), static_cast<long>(times.AccessNanoseconds)},
                            {static_cast<time_t>(times.ModifySeconds), static_cast<long>(times.ModifyNanoseconds)}};
  if (Refused() || futimens(file->Descriptor, both) != 0) return Fail();
  return 0;
}

int HostRename(const char* from, const char* to) {
  if (!Usable(from) || !Usable(to)) return -1;
  MarkScratchChanged(from);
  MarkScratchChanged(to);
  if (Refused() || renameat(ScratchDirectory(), from, ScratchDirectory(), to) != 0) return Fail();
  return 0;
}

int HostUnlink(const char* name) {
  if (!Usable(name)) return -1;
  MarkScratchChanged(name);
  if (Refused() || unlinkat(ScratchDirectory(), name, 0) != 0) return Fail();
  return 0;
}

int HostLink(const char* existing, const char* name) {
  if (!Usable(existing) || !Usable(name)) return -1;
  MarkScratchChanged(name);
  if (Refused() || !TakeScratchFile() || linkat(ScratchDirectory(), existing, ScratchDirectory(), name, 0) != 0) {
    return Fail();
  }
  return 0;
}

int HostSyncDirectoryOf(const char*) { return Refused() ? Fail() : 0; }

const char* HostErrorText() { return LastFileError != 0 ? std::strerror(LastFileError) : nullptr; }

bool HostErrorIsMissing() { return LastFileError == ENOENT || LastFileError == ENOTDIR; }

bool HostErrorIsExisting() { return LastFileError == EEXIST; }
