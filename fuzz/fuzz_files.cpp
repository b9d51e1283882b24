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
#include "host/file_status.h"
#include "host/host.h"

struct HostFile {
  int Descriptor;
  std::size_t Next;   // reading: first unread byte
  std::size_t Used;   // bytes held in the buffer
  int64_t Remaining;  // reading a regular file: bytes not yet consumed; else -1
  int64_t Position;   // reading: the bytes consumed so far
  int64_t Reached;    // writing: bytes that have reached the descriptor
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
  *file = {descriptor, 0, 0, size, 0, 0, {}};
  *free = file;
  return file;
}

void Forget(HostFile* file) {
  *std::find(OpenFiles, OpenFiles + MostOpenFiles, file) = nullptr;
  close(file->Descriptor);
  std::free(file);
}

// All of the bytes reach the file or none: the budget is taken whole.
bool WriteAll(HostFile* file, const unsigned char* bytes, std::size_t count) {
  if (Refused() || !TakeScratchBytes(count)) return Fail() == 0;
  for (std::size_t done = 0; done < count;) {
    const ssize_t written = write(file->Descriptor, bytes + done, count - done);
    if (written <= 0) return Fail() == 0;
    done += static_cast<std::size_t>(written);
    file->Reached += written;
  }
  return true;
}

// What a failure leaves unwritten stays pending in the buffer.
bool Drain(HostFile* file) {
  if (!WriteAll(file, file->Buffer, file->Used)) return false;
  file->Used = 0;
  return true;
}

bool Exists(const char* name) {
  struct stat s {};
  return fstatat(ScratchDirectory(), name, &s, AT_SYMLINK_NOFOLLOW) == 0;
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

// The scratch files are all the fuzzer's own.
HostOwnFile HostOpenOrdinaryFile(const char* name, HostFile*& file) { return HostOpenOwnFile(name, file); }

// The scratch directory stands for the current directory; nothing is made
// outside it.
int HostCurrentDirectory(char* directory) {
  std::strcpy(directory, "/scratch");
  return 0;
}

int HostMakePrivateDirectories(const char*) {
  errno = EACCES;
  return Fail();
}

HostFile* HostCreateForWriting(const char* name) {
  if (!Usable(name)) return nullptr;
  MarkScratchChanged(name);
  if (Refused() || (!Exists(name) && !TakeScratchFile())) return Fail(), nullptr;
  const int descriptor = openat(ScratchDirectory(), name, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (descriptor < 0) return Fail(), nullptr;
  return Adopt(descriptor, -1);
}

// The fuzzed program has no standard streams to read or write as files.
HostFile* HostOpenStandardInput() {
  errno = EBADF;
  return Fail(), nullptr;
}

HostFile* HostOpenStandardOutput() {
  errno = EBADF;
  return Fail(), nullptr;
}

bool HostStandardOutputIsData() { return false; }

HostFile* HostCreateTemporary(const char* target, char* written, HostTemporary) {
  if (!Usable(target)) return nullptr;
  if (Refused() || !TakeScratchFile()) return Fail(), nullptr;
  for (;;) {
    std::snprintf(written, HostNameSize, "vinkx.%06u", TemporaryCount++);
    MarkScratchChanged(written);
    const int descriptor = openat(ScratchDirectory(), written, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (descriptor >= 0) return Adopt(descriptor, -1);
    if (errno != EEXIST) return Fail(), nullptr;
  }
}

unsigned HostNewFileMode() { return 0644; }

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
  file->Position += static_cast<int64_t>(n);
  file->Remaining = std::max<int64_t>(file->Remaining - static_cast<int64_t>(n), 0);
}

int64_t HostRemainingBytes(HostFile* file) { return file->Remaining; }

bool HostFileBufferIsEmpty(HostFile* file) { return file->Next == file->Used; }

std::ptrdiff_t HostReadFileInto(HostFile* file, unsigned char* destination, std::size_t n) {
  if (Refused()) return Fail();
  const ssize_t got = read(file->Descriptor, destination, n);
  if (got < 0) return Fail();
  if (file->Remaining >= 0) file->Remaining = std::max<int64_t>(file->Remaining - got, 0);
  file->Position += got;
  return got;
}

// The small buffer takes a few bytes back in front of those it holds;
// more are read again from the file, which is always a regular one here.
int HostUnreadFile(HostFile* file, const unsigned char* bytes, std::size_t n) {
  const std::size_t waiting = file->Used - file->Next;
  if (n <= file->Next) {
    file->Next -= n;
    std::memcpy(file->Buffer + file->Next, bytes, n);
  } else if (lseek(file->Descriptor, -static_cast<off_t>(n + waiting), SEEK_CUR) < 0) {
    return Fail();
  } else {
    file->Next = file->Used = 0;
  }
  if (file->Remaining >= 0) file->Remaining += static_cast<int64_t>(n);
  file->Position -= static_cast<int64_t>(n);
  return 0;
}

int64_t HostFilePosition(HostFile* file) { return file->Position; }

std::size_t HostWriteFile(HostFile* file, const void* bytes, std::size_t count) {
  const auto* text = static_cast<const unsigned char*>(bytes);
  if (count > sizeof file->Buffer - file->Used) {
    if (!Drain(file)) return 0;
    if (count >= sizeof file->Buffer) return WriteAll(file, text, count) ? count : 0;
  }
  std::memcpy(file->Buffer + file->Used, text, count);
  file->Used += count;
  return count;
}

int64_t HostTakenCount(HostFile* file) { return file->Reached + static_cast<int64_t>(file->Used); }

std::size_t HostPendingBytes(HostFile* file, const unsigned char*& bytes) {
  bytes = file->Buffer;
  return file->Used;
}

int HostTakeBackWrites(HostFile* file, int64_t count) {
  if (count >= file->Reached) {
    file->Used = std::min(file->Used, static_cast<std::size_t>(count - file->Reached));
    return 0;
  }
  file->Used = 0;
  if (ftruncate(file->Descriptor, static_cast<off_t>(count)) != 0 ||
      lseek(file->Descriptor, static_cast<off_t>(count), SEEK_SET) < 0) {
    return Fail();
  }
  file->Reached = count;
  return 0;
}

// What a sync makes durable is not what the fuzzer looks at: it only writes out.
int HostSyncFile(HostFile* file) { return Drain(file) ? 0 : -1; }

int HostCloseFile(HostFile* file) {
  const bool refused = Refused();
  Forget(file);
  return refused ? Fail() : 0;
}

int HostRewindFile(HostFile* file) {
  if (!Drain(file)) return -1;
  if (lseek(file->Descriptor, 0, SEEK_SET) < 0) return Fail();
  file->Next = 0;
  file->Used = 0;
  file->Remaining = -1;
  return 0;
}

int HostCheckName(HostFile* file, const char* name) {
  struct stat open {};
  struct stat named {};
  if (!Usable(name)) return -1;
  if (Refused() || fstat(file->Descriptor, &open) != 0 ||
      fstatat(ScratchDirectory(), name, &named, AT_SYMLINK_NOFOLLOW) != 0) {
    return Fail();
  }
  if (open.st_dev == named.st_dev && open.st_ino == named.st_ino) return 0;
  errno = ENOENT;
  return Fail();
}

// The scratch files carry no extended attributes worth a call.
int HostCopyAttributes(const char*, HostFile*) { return 0; }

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

int HostFileIdentityOf(HostFile* file, HostFileIdentity& identity) {
  struct stat s {};
  if (Refused() || fstat(file->Descriptor, &s) != 0) return Fail();
  identity = IdentityFrom(s);
  return 0;
}

int HostIdentityOf(const char* name, HostFileIdentity& identity) {
  struct stat s {};
  if (!Usable(name)) return -1;
  if (Refused() || fstatat(ScratchDirectory(), name, &s, 0) != 0) return Fail();
  identity = IdentityFrom(s);
  return 0;
}

bool HostMayWrite(const char* name) {
  if (!Usable(name)) return false;
  return faccessat(ScratchDirectory(), name, W_OK, 0) == 0 || Fail() == 0;
}

// The scratch directory holds no symbolic links: nothing here makes one.
int HostResolveLink(const char*, char*) { return 0; }

int HostTryLinkForWriting(const char*, const char*, bool) { return 0; }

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

int HostRenameNoReplace(const char* from, const char* to) {
  if (!Usable(from) || !Usable(to)) return -1;
  MarkScratchChanged(from);
  MarkScratchChanged(to);
  if (Exists(to)) errno = EEXIST;
  if (Refused() || Exists(to) || renameat(ScratchDirectory(), from, ScratchDirectory(), to) != 0) return Fail();
  return 0;
}

bool HostMayRemove(const char* name) {
  struct stat s {};
  if (!Usable(name)) return false;
  if (fstatat(ScratchDirectory(), name, &s, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT || Fail() == 0;
  if (!S_ISDIR(s.st_mode)) return true;
  errno = EISDIR;
  return Fail() == 0;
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

bool HostErrorIsDenied() { return LastFileError == EACCES; }
