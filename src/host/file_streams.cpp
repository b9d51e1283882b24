// Open files with buffers of their own: reading through a buffer that the
// caller scans in place, writing through a buffer that large blocks bypass,
// and the calls on an open file (sync, mode, owner, times, status).
#include "host/platform.h"

#include "host/host.h"
#include "host/host_files.h"
#include "host/host_internal.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

struct HostFile {
  int Descriptor;
  unsigned char* Buffer;
  std::size_t Next;      // reading: first unread byte; writing: unused
  std::size_t Used;      // bytes held in the buffer
  int64_t Remaining;     // reading a regular file: bytes not yet consumed; else -1
  bool Failed;           // writing: a write has failed, nothing more is written
};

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
  *file = {descriptor, buffer, 0, 0, size, false};
  return file;
}

// A single write of many megabytes is far slower than the same bytes in
// pieces of a megabyte, which the file system takes as it goes.
constexpr std::size_t LargestWrite = 1 << 20;

bool WriteAll(int descriptor, const unsigned char* bytes, std::size_t count) {
  while (count > 0) {
    if (FileCallFails(FileCall::Write)) return Fail() == 0;
    const ssize_t written = write(descriptor, bytes, std::min(count, LargestWrite));
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      if (written == 0) errno = EIO;
      return Fail() == 0;
    }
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

}  // namespace

HostFile* HostOpenForReading(const char* name, std::size_t length) {
  if (!HostNameIsUsable(name, length)) return nullptr;
  if (FileCallFails(FileCall::Open)) return Fail(), nullptr;
  const int descriptor = open(name, O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return Fail(), nullptr;
  struct stat status {};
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

// Opened when the open descriptor is an ordinary file of the user's own.
HostOwnFile OwnFileKind(int descriptor, struct stat& status) {
  if (fstat(descriptor, &status) != 0) {
    RememberFileError();
    return HostOwnFile::Failed;
  }
  if (!S_ISREG(status.st_mode)) return HostOwnFile::NotOrdinary;
  return status.st_uid == geteuid() ? HostOwnFile::Opened : HostOwnFile::NotOwn;
}

}  // namespace

HostOwnFile HostOpenOwnFile(const char* name, HostFile*& file) {
  file = nullptr;
  const int flags = O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC;
  const int descriptor = FileCallFails(FileCall::Open) ? -1 : open(name, flags);
  if (descriptor < 0) {
    RememberFileError();
    if (errno == ENOENT) return HostOwnFile::Missing;
    return errno == ELOOP ? HostOwnFile::Link : HostOwnFile::Failed;
  }
  struct stat status {};
  const HostOwnFile kind = OwnFileKind(descriptor, status);
  if (kind != HostOwnFile::Opened) {
    close(descriptor);
    return kind;
  }
  file = Adopt(descriptor, static_cast<int64_t>(status.st_size));
  return file != nullptr ? HostOwnFile::Opened : HostOwnFile::Failed;
}

HostFile* HostCreateForWriting(const char* name) {
  if (FileCallFails(FileCall::Open)) return Fail(), nullptr;
  const int descriptor = open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (descriptor < 0) return Fail(), nullptr;
  return Adopt(descriptor, -1);
}

HostFile* HostCreateNew(const char* name) {
  if (FileCallFails(FileCall::Open)) return Fail(), nullptr;
  const int descriptor = open(name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (descriptor < 0) return Fail(), nullptr;
  return Adopt(descriptor, -1);
}

HostFile* HostCreateTemporary(const char* target, char* written) {
  const char* slash = std::strrchr(target, '/');
  const std::size_t directory = slash ? static_cast<std::size_t>(slash - target) + 1 : 0;
  static const char pattern[] = "vinkx.XXXXXX";
  if (directory + sizeof pattern > HostNameSize) {
    errno = ENAMETOOLONG;
    return Fail(), nullptr;
  }
  std::memcpy(written, target, directory);
  std::memcpy(written + directory, pattern, sizeof pattern);
  if (FileCallFails(FileCall::Mkstemp)) return Fail(), nullptr;
  const int descriptor = mkstemp(written);
  if (descriptor < 0) return Fail(), nullptr;
  return Adopt(descriptor, -1);
}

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
  return got;
}

int HostUnreadFile(HostFile* file, const unsigned char* bytes, std::size_t n) {
  if (n > FileBufferSize) {
    errno = EINVAL;
    return Fail();
  }
  std::memcpy(file->Buffer, bytes, n);
  file->Next = 0;
  file->Used = n;
  if (file->Remaining >= 0) file->Remaining += static_cast<int64_t>(n);
  return 0;
}

std::size_t HostWriteFile(HostFile* file, const void* bytes, std::size_t count) {
  const auto* text = static_cast<const unsigned char*>(bytes);
  if (file->Failed) return 0;
  if (count > FileBufferSize - file->Used) {
    if (!Drain(file)) return 0;
    if (count >= FileBufferSize) {
      file->Failed = !WriteAll(file->Descriptor, text, count);
      return file->Failed ? 0 : count;
    }
  }
  std::memcpy(file->Buffer + file->Used, text, count);
  file->Used += count;
  return count;
}

int HostSyncFile(HostFile* file) {
  if (!Drain(file)) return -1;
  if (FileCallFails(FileCall::Fsync)) return Fail();
  // A device or FIFO written in place may not sync; its bytes are written all the same.
  if (fsync(file->Descriptor) != 0 && errno != EINVAL && errno != ENOTSUP) return Fail();
  return 0;
}

int HostCloseFile(HostFile* file) {
  const bool refused = FileCallFails(FileCall::Close);
  const int result = close(file->Descriptor);
  std::free(file->Buffer);
  std::free(file);
  if (refused || result != 0) return Fail();
  return 0;
}

int HostFileStatusOf(HostFile* file, HostFileStatus& status) {
  if (FileCallFails(FileCall::Stat)) return Fail();
  struct stat s {};
  if (fstat(file->Descriptor, &s) != 0) return Fail();
  status = {static_cast<unsigned>(s.st_mode & 07777), static_cast<int64_t>(s.st_uid), static_cast<int64_t>(s.st_gid),
            static_cast<uint64_t>(s.st_nlink), S_ISREG(s.st_mode),
            {static_cast<int64_t>(s.st_atim.tv_sec), static_cast<int64_t>(s.st_atim.tv_nsec),
             static_cast<int64_t>(s.st_mtim.tv_sec), static_cast<int64_t>(s.st_mtim.tv_nsec)}};
  return 0;
}

int HostSetMode(HostFile* file, unsigned mode) {
  if (FileCallFails(FileCall::Chmod) || fchmod(file->Descriptor, static_cast<mode_t>(mode)) != 0) return Fail();
  return 0;
}

int HostSetOwner(HostFile* file, int64_t owner, int64_t group) {
  if (FileCallFails(FileCall::Chown) ||
      fchown(file->Descriptor, static_cast<uid_t>(owner), static_cast<gid_t>(group)) != 0) {
    return Fail();
  }
  return 0;
}

int HostSetTimes(HostFile* file, const HostFileTimes& times) {
  const timespec both[2] = {{static_cast<time_t>(times.AccessSeconds), static_cast<long>(times.AccessNanoseconds)},
                            {static_cast<time_t>(times.ModifySeconds), static_cast<long>(times.ModifyNanoseconds)}};
  if (futimens(file->Descriptor, both) != 0) return Fail();
  return 0;
}
