// Open files with buffers of their own: reading through a buffer that the
// caller scans in place, writing through a buffer that large blocks bypass,
// and the calls on an open file (sync, mode, owner, times, status).
#include "host/platform.h"

#include "host/host.h"
#include "host/host_files.h"
#include "host/host_internal.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

struct HostFile {
  int Descriptor;
  unsigned char* Buffer;
  std::size_t Next;                // reading: first unread byte; writing: unused
  std::size_t Used;                // bytes held in the buffer
  int64_t Remaining;               // reading a regular file: bytes not yet consumed; else -1
  std::size_t Capacity;            // the buffer's size: more than a megabyte once bytes given back need it
  int64_t Position;                // reading: the bytes consumed so far
  int64_t Reached;                 // writing: bytes that have reached the descriptor
  int Broken;                      // writing: the error of a failed take-back; then no more is written
  HostFile* NextOnStandardOutput;  // writing standard output: the next such open file
};

namespace {

// The open files that write standard output, most recent first.
HostFile* StandardOutputFiles = nullptr;
bool StandardOutputIsData = false;

bool WritesStandardOutput(const HostFile* file) {
  for (const HostFile* f = StandardOutputFiles; f != nullptr; f = f->NextOnStandardOutput) {
    if (f == file) return true;
  }
  return false;
}

void ForgetStandardOutput(HostFile* file) {
  for (HostFile** f = &StandardOutputFiles; *f != nullptr; f = &(*f)->NextOnStandardOutput) {
    if (*f == file) {
      *f = file->NextOnStandardOutput;
      return;
    }
  }
}

}  // namespace

namespace {

// A megabyte: form-feed pages of a few KB each cost one read call per
// megabyte, and pages larger than this are read past the buffer.
constexpr std::size_t FileBufferSize = 1024 * 1024;

int Fail() {
  RememberFileError();
  return -1;
}

HostFile* Adopt(int descriptor, int64_t size) {
  auto* buffer = static_cast<unsigned char*>(std::malloc(FileBufferSize));
  auto* file = static_cast<HostFile*>(std::malloc(sizeof(HostFile)));
  if (buffer == nullptr || file == nullptr) {
    std::free(buffer);
    std::free(file);
    close(descriptor);
    errno = ENOMEM;
    RememberFileError();
    return nullptr;
  }
  *file = {descriptor, buffer, 0, 0, size, FileBufferSize, 0, 0, 0, nullptr};
  return file;
}

// A single write of many megabytes is far slower than the same bytes in
// pieces of a megabyte, which the file system takes as it goes.
constexpr std::size_t LargestWrite = 1 << 20;

// Writes the bytes out; returns how many reached the descriptor before a
// write failed (all of them when none did).
std::size_t WriteOut(HostFile* file, const unsigned char* bytes, std::size_t count) {
  std::size_t done = 0;
  if (WritesStandardOutput(file) && !HostFlush()) {
    errno = EIO;
    RememberFileError();
    return 0;
  }
  while (done < count) {
    if (FileCallFails(FileCall::Write)) break;
    const ssize_t written = write(file->Descriptor, bytes + done, std::min(count - done, LargestWrite));
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      if (written == 0) errno = EIO;
      break;
    }
    done += static_cast<std::size_t>(written);
  }
  if (done < count) RememberFileError();
  file->Reached += static_cast<int64_t>(done);
  return done;
}

// Writes out the buffer. What a failure leaves unwritten moves to the front
// of the buffer and waits there, so that nothing handed to the file is lost.
bool Drain(HostFile* file) {
  const std::size_t done = WriteOut(file, file->Buffer, file->Used);
  file->Used -= done;
  std::memmove(file->Buffer, file->Buffer + done, file->Used);
  return file->Used == 0;
}

bool RefusesWrites(const HostFile* file) {
  if (file->Broken == 0) return false;
  errno = file->Broken;
  RememberFileError();
  return true;
}

// Cuts the bytes after `count` off a regular file again; a device or FIFO has
// passed them on and keeps what it took.
bool CutBack(HostFile* file, int64_t count) {
  struct stat status {};
  if (fstat(file->Descriptor, &status) != 0) return false;
  if (!S_ISREG(status.st_mode)) return true;
  if (FileCallFails(FileCall::Write)) return false;
  return ftruncate(file->Descriptor, static_cast<off_t>(count)) == 0 &&
         lseek(file->Descriptor, static_cast<off_t>(count), SEEK_SET) == static_cast<off_t>(count);
}

// What the system says of an open file, once the test switch lets it.
int StatOpen(HostFile* file, struct stat& s) {
  if (FileCallFails(FileCall::Stat) || fstat(file->Descriptor, &s) != 0) return Fail();
  return 0;
}

}  // namespace

HostFile* HostOpenForReading(const char* name, std::size_t length) {
  if (!HostNameIsUsable(name, length)) return nullptr;
  if (FileCallFails(FileCall::Open)) return Fail(), nullptr;
  const int descriptor = open(name, O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return Fail(), nullptr;
  struct stat status {};
  // Asks about the open descriptor, not the name, so the answer belongs to the file that will be
  // read. If fstat itself fails, the zeroed status isn't a directory and its own errno is kept.
  if (fstat(descriptor, &status) != 0 || S_ISDIR(status.st_mode)) {
    if (S_ISDIR(status.st_mode)) errno = EISDIR;
    RememberFileError();
    close(descriptor);
    return nullptr;
  }
  return Adopt(descriptor, S_ISREG(status.st_mode) ? static_cast<int64_t>(status.st_size) : -1);
}

HostFile* HostOpenForReadingAfter(const char* prefix, const char* name, std::size_t length) {
  const std::size_t prefixLength = std::strlen(prefix);
  // Compares by subtraction so that a huge length can't wrap round. After a prefix of 4000 bytes a
  // name may have 95, which leaves one for the terminator.
  if (prefixLength >= HostNameSize || length >= HostNameSize - prefixLength) {
    errno = ENAMETOOLONG;
    return Fail(), nullptr;
  }
  char joined[HostNameSize];
  std::memcpy(joined, prefix, prefixLength);
  std::memcpy(joined + prefixLength, name, length);
  joined[prefixLength + length] = '\0';
  return HostOpenForReading(joined, prefixLength + length);
}

namespace {

// Opened when the open descriptor is an ordinary file: with `anyOwner`
// whoever owns it, else only one of the user's own that nobody else may change.
HostOwnFile OwnFileKind(int descriptor, struct stat& status, bool anyOwner) {
  if (fstat(descriptor, &status) != 0) {
    RememberFileError();
    return HostOwnFile::Failed;
  }
  if (!S_ISREG(status.st_mode)) return HostOwnFile::NotOrdinary;
  if (anyOwner) return HostOwnFile::Opened;
  if (status.st_uid != geteuid()) return HostOwnFile::NotOwn;
  return (status.st_mode & (S_IWGRP | S_IWOTH)) == 0 ? HostOwnFile::Opened : HostOwnFile::OthersMayWrite;
}

// The open did not wait; the reads of the ordinary file it found do, as on
// any file read, so that no read ends early for want of waiting.
bool ReadsWait(int descriptor) {
  const int flags = fcntl(descriptor, F_GETFL);
  if (flags >= 0 && fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) == 0) return true;
  RememberFileError();
  return false;
}

HostOwnFile OpenOrdinaryUnfollowed(const char* name, HostFile*& file, bool anyOwner) {
  file = nullptr;
  const int flags = O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC;
  const int descriptor = FileCallFails(FileCall::Open) ? -1 : open(name, flags);
  if (descriptor < 0) {
    RememberFileError();
    if (errno == ENOENT) return HostOwnFile::Missing;
    return errno == ELOOP ? HostOwnFile::Link : HostOwnFile::Failed;
  }
  struct stat status {};
  HostOwnFile kind = OwnFileKind(descriptor, status, anyOwner);
  if (kind == HostOwnFile::Opened && !ReadsWait(descriptor)) kind = HostOwnFile::Failed;
  if (kind != HostOwnFile::Opened) {
    close(descriptor);
    return kind;
  }
  file = Adopt(descriptor, static_cast<int64_t>(status.st_size));
  return file != nullptr ? HostOwnFile::Opened : HostOwnFile::Failed;
}

}  // namespace

HostOwnFile HostOpenOwnFile(const char* name, HostFile*& file) { return OpenOrdinaryUnfollowed(name, file, false); }

HostOwnFile HostOpenOrdinaryFile(const char* name, HostFile*& file) { return OpenOrdinaryUnfollowed(name, file, true); }

HostFile* HostCreateForWriting(const char* name) {
  if (FileCallFails(FileCall::Open)) return Fail(), nullptr;
  const int descriptor = open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (descriptor < 0) return Fail(), nullptr;
  return Adopt(descriptor, -1);
}

namespace {

// A pipe holds as much as one of the file's buffers where the system allows
// it: with the 64 KB it holds otherwise, each megabyte passed costs the two
// programs at its ends sixteen waits for each other.
constexpr int PipeSize = 1 << 20;

// A descriptor of its own for a standard stream, made to wait on reads and
// writes as any file does.
HostFile* AdoptStandardStream(int stream) {
  const int descriptor = FileCallFails(FileCall::Open) ? -1 : fcntl(stream, F_DUPFD_CLOEXEC, 3);
  if (descriptor < 0 || !ReadsWait(descriptor)) {
    RememberFileError();
    if (descriptor >= 0) close(descriptor);
    return nullptr;
  }
  struct stat status {};
  const bool known = fstat(descriptor, &status) == 0;
  if (known && S_ISFIFO(status.st_mode)) fcntl(descriptor, F_SETPIPE_SZ, PipeSize);
  const off_t at = lseek(descriptor, 0, SEEK_CUR);
  const bool regular = known && S_ISREG(status.st_mode) && at >= 0;
  return Adopt(descriptor, regular && stream == STDIN_FILENO ? static_cast<int64_t>(status.st_size - at) : -1);
}

}  // namespace

HostFile* HostOpenStandardInput() { return AdoptStandardStream(STDIN_FILENO); }

HostFile* HostOpenStandardOutput() {
  HostFile* file = AdoptStandardStream(STDOUT_FILENO);
  if (file == nullptr) return nullptr;
  MoveOwnOutputToErrors();
  file->NextOnStandardOutput = StandardOutputFiles;
  StandardOutputFiles = file;
  StandardOutputIsData = true;
  return file;
}

bool HostStandardOutputIsData() { return StandardOutputIsData; }

void DrainStandardOutputFiles() {
  for (HostFile* f = StandardOutputFiles; f != nullptr; f = f->NextOnStandardOutput) {
    if (f->Broken == 0) Drain(f);
  }
}

namespace {

// Copies the directory part of a name, each run of slashes in it made one
// (the same directory), so that a long name leaves room for what is added.
std::size_t CopyDirectory(const char* name, std::size_t length, char* to) {
  std::size_t copied = 0;
  for (std::size_t i = 0; i < length; ++i) {
    if (name[i] != '/' || copied == 0 || to[copied - 1] != '/') to[copied++] = name[i];
  }
  return copied;
}

}  // namespace

// The temporary's name is the target's with ".vinkx-", the process number, a
// dash and mkstemp's six characters added ("old-" before them for a copy of
// the old text), so that a later start can tell whose it is. A last component
// the system would find too long is cut to make room for what is added.
HostFile* HostCreateTemporary(const char* target, char* written, HostTemporary kind) {
  char added[48];
  const auto addedLength = static_cast<std::size_t>(std::snprintf(added, sizeof added, "%s%ld-%sXXXXXX", TemporaryMark,
                                                                  static_cast<long>(getpid()),
                                                                  kind == HostTemporary::OldText ? "old-" : ""));
  const char* slash = std::strrchr(target, '/');
  const std::size_t directoryLength = slash ? static_cast<std::size_t>(slash - target) + 1 : 0;
  const std::size_t directory = CopyDirectory(target, directoryLength, written);
  const std::size_t component = std::min(std::strlen(target + directoryLength), LongestNameComponent - addedLength);
  if (directory + component + addedLength >= HostNameSize) {
    errno = ENAMETOOLONG;
    return Fail(), nullptr;
  }
  std::memcpy(written + directory, target + directoryLength, component);
  std::memcpy(written + directory + component, added, addedLength + 1);
  if (FileCallFails(FileCall::Mkstemp)) return Fail(), nullptr;
  const int descriptor = mkstemp(written);
  if (descriptor < 0) return Fail(), nullptr;
  return Adopt(descriptor, -1);
}

// Without a skip in between, a second peek shows the same bytes. The pointer it sets leads into
// the buffer, so the bytes must be used before the next refill overwrites them.
std::ptrdiff_t HostPeekFile(HostFile* file, const unsigned char*& bytes) {
  if (file->Next == file->Used) {
    if (FileCallFails(FileCall::Read)) return Fail();
    ssize_t got = 0;
    do {
      got = read(file->Descriptor, file->Buffer, FileBufferSize);
    } while (got < 0 && errno == EINTR);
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
  if (file->Remaining >= 0) file->Remaining = std::max<int64_t>(file->Remaining - static_cast<int64_t>(n), 0);
}

int64_t HostRemainingBytes(HostFile* file) { return file->Remaining; }

bool HostFileBufferIsEmpty(HostFile* file) { return file->Next == file->Used; }

std::ptrdiff_t HostReadFileInto(HostFile* file, unsigned char* destination, std::size_t n) {
  if (FileCallFails(FileCall::Read)) return Fail();
  ssize_t got = 0;
  do {
    got = read(file->Descriptor, destination, n);
  } while (got < 0 && errno == EINTR);
  if (got < 0) return Fail();
  if (file->Remaining >= 0) file->Remaining = std::max<int64_t>(file->Remaining - got, 0);
  file->Position += got;
  return got;
}

int64_t HostFilePosition(HostFile* file) { return file->Position; }

// The bytes given back go before those still waiting: into the room already
// consumed in front of them, else to the start of the buffer, which grows
// when both do not fit.
int HostUnreadFile(HostFile* file, const unsigned char* bytes, std::size_t n) {
  const std::size_t waiting = file->Used - file->Next;
  if (n > file->Next && n + waiting > file->Capacity) {
    auto* larger = static_cast<unsigned char*>(std::malloc(n + waiting));
    if (larger == nullptr) {
      errno = ENOMEM;
      return Fail();
    }
    std::memcpy(larger + n, file->Buffer + file->Next, waiting);
    std::free(file->Buffer);
    file->Buffer = larger;
    file->Capacity = n + waiting;
    file->Next = n;
    file->Used = n + waiting;
  } else if (n > file->Next) {
    std::memmove(file->Buffer + n, file->Buffer + file->Next, waiting);
    file->Next = n;
    file->Used = n + waiting;
  }
  file->Next -= n;
  std::memcpy(file->Buffer + file->Next, bytes, n);
  if (file->Remaining >= 0) file->Remaining += static_cast<int64_t>(n);
  file->Position -= static_cast<int64_t>(n);
  return 0;
}

std::size_t HostWriteFile(HostFile* file, const void* bytes, std::size_t count) {
  const auto* text = static_cast<const unsigned char*>(bytes);
  if (RefusesWrites(file)) return 0;
  if (count > FileBufferSize - file->Used) {
    if (!Drain(file)) return 0;
    if (count >= FileBufferSize) return WriteOut(file, text, count);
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
  if (!CutBack(file, count)) {
    RememberFileError();
    file->Broken = errno;
    return -1;
  }
  file->Reached = count;
  return 0;
}

int HostSyncFile(HostFile* file) {
  if (RefusesWrites(file) || !Drain(file)) return -1;
  if (FileCallFails(FileCall::Fsync)) return Fail();
  // A device or FIFO written in place may not sync; its bytes are written all the same.
  if (fsync(file->Descriptor) != 0 && errno != EINVAL && errno != ENOTSUP) return Fail();
  return 0;
}

int HostCloseFile(HostFile* file) {
  ForgetStandardOutput(file);
  const bool refused = FileCallFails(FileCall::Close);
  const int result = close(file->Descriptor);
  std::free(file->Buffer);
  std::free(file);
  if (refused || result != 0) return Fail();
  return 0;
}

int HostRewindFile(HostFile* file) {
  if (!Drain(file)) return -1;
  if (lseek(file->Descriptor, 0, SEEK_SET) < 0) return Fail();
  file->Next = 0;
  file->Used = 0;
  file->Remaining = -1;
  return 0;
}

int DescriptorOf(HostFile* file) { return file->Descriptor; }

int HostFileStatusOf(HostFile* file, HostFileStatus& status) {
  struct stat s {};
  if (StatOpen(file, s) < 0) return -1;
  status = StatusFrom(s);
  return 0;
}

int HostFileIdentityOf(HostFile* file, HostFileIdentity& identity) {
  struct stat s {};
  if (StatOpen(file, s) < 0) return -1;
  identity = IdentityFrom(s);
  return 0;
}

// fchmod sets the bits exactly as given; the umask plays no part.
int HostSetMode(HostFile* file, unsigned mode) {
  if (FileCallFails(FileCall::Chmod) || fchmod(file->Descriptor, static_cast<mode_t>(mode)) != 0) return Fail();
  return 0;
}

// Changing the owner may clear the set-user-ID and set-group-ID bits, so a mode holding them has
// to be set after this.
int HostSetOwner(HostFile* file, int64_t owner, int64_t group) {
  if (FileCallFails(FileCall::Chown) ||
      fchown(file->Descriptor, static_cast<uid_t>(owner), static_cast<gid_t>(group)) != 0) {
    return Fail();
  }
  return 0;
}

// A later write to the file would change its modification time again, so buffered bytes must be
// written out before this.
int HostSetTimes(HostFile* file, const HostFileTimes& times) {
  const timespec both[2] = {{static_cast<time_t>(times.AccessSeconds), static_cast<long>(times.AccessNanoseconds)},
                            {static_cast<time_t>(times.ModifySeconds), static_cast<long>(times.ModifyNanoseconds)}};
  if (futimens(file->Descriptor, both) != 0) return Fail();
  return 0;
}
