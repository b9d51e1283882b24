// The file calls that a save needs beyond opening and writing: the mode of a
// new file, whether a written file still has its name, carrying extended
// attributes over, renaming without replacing, and whether an old file may go.
#if defined(__linux__) && !defined(_GNU_SOURCE)
#define _GNU_SOURCE 1  // renameat2 and its RENAME_NOREPLACE
#endif
#include "host/platform.h"

#include "host/host.h"
#include "host/host_files.h"
#include "host/host_internal.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(__linux__)
#include <sys/xattr.h>
#endif

namespace {

int Fail() {
  RememberFileError();
  return -1;
}

#if defined(__linux__)
// The security namespace belongs to the system, which labels every new file
// itself; a value it will not let this process set is no loss.
bool BelongsToTheSystem(const char* name) { return std::strncmp(name, "security.", 9) == 0; }

// Copies one attribute; a value that grew meanwhile (ERANGE) fails. The
// value is read into room for one byte more than it had, never none: a read
// given no room only tells the size, and its bytes would not be there.
bool CopyAttribute(const char* from, const char* name, int descriptor) {
  const ssize_t size = getxattr(from, name, nullptr, 0);
  if (size < 0) return errno == ENODATA;
  const std::size_t room = static_cast<std::size_t>(size) + 1;
  char* value = static_cast<char*>(std::malloc(room));
  if (value == nullptr) return false;
  const ssize_t got = getxattr(from, name, value, room);
  const bool copied = got >= 0 && fsetxattr(descriptor, name, value, static_cast<std::size_t>(got), 0) == 0;
  std::free(value);
  return copied || BelongsToTheSystem(name);
}
#endif

}  // namespace

unsigned HostNewFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666u & ~static_cast<unsigned>(mask);
}

int HostCheckName(HostFile* file, const char* name) {
  struct stat open {};
  struct stat named {};
  if (FileCallFails(FileCall::Stat) || fstat(DescriptorOf(file), &open) != 0 || stat(name, &named) != 0) return Fail();
  if (open.st_dev == named.st_dev && open.st_ino == named.st_ino) return 0;
  errno = ENOENT;
  return Fail();
}

int HostCopyAttributes(const char* from, HostFile* file) {
#if defined(__linux__)
  const ssize_t size = listxattr(from, nullptr, 0);
  if (size < 0) return errno == ENOTSUP ? 0 : Fail();
  if (size == 0) return 0;
  char* names = static_cast<char*>(std::malloc(static_cast<std::size_t>(size)));
  if (names == nullptr) {
    errno = ENOMEM;
    return Fail();
  }
  const ssize_t listed = listxattr(from, names, static_cast<std::size_t>(size));
  bool copied = listed >= 0;
  for (ssize_t at = 0; copied && at < listed; at += static_cast<ssize_t>(std::strlen(names + at)) + 1) {
    copied = CopyAttribute(from, names + at, DescriptorOf(file));
  }
  if (!copied) RememberFileError();
  std::free(names);
  return copied ? 0 : -1;
#else
  (void)from;
  (void)file;
  return 0;
#endif
}

// Where the system can rename without replacing, that is one step; where the
// file system cannot (EINVAL), a hard link takes the name only while none has it.
int HostRenameNoReplace(const char* from, const char* to) {
#if defined(__linux__)
  if (!FileCallFails(FileCall::Rename) && renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return Fail();
#endif
  if (FileCallFails(FileCall::Link) || link(from, to) != 0) return Fail();
  unlink(from);
  return 0;
}

bool HostMayRemove(const char* name) {
  struct stat file {};
  struct stat directory {};
  char directoryName[HostNameSize];
  if (lstat(name, &file) != 0) return errno == ENOENT || Fail() == 0;
  if (S_ISDIR(file.st_mode)) errno = EISDIR;
  if (S_ISDIR(file.st_mode) || FormDirectoryName(name, directoryName) < 0 || access(directoryName, W_OK | X_OK) != 0 ||
      stat(directoryName, &directory) != 0) {
    return Fail() == 0;
  }
  const uid_t user = geteuid();
  if ((directory.st_mode & S_ISVTX) != 0 && user != 0 && user != file.st_uid && user != directory.st_uid) {
    errno = EPERM;
    return Fail() == 0;
  }
  return true;
}
