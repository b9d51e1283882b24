// The file calls on names: status, permission, links, renames, deletion, the
// durable directory entry, and the text of the last failed call.
#include "host/platform.h"

#include "host/host.h"
#include "host/host_files.h"
#include "host/host_internal.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Each call here hands a name to the system and answers a failure with -1 or false, after
// RememberFileError has copied errno into LastFileError. That copy is the shared state:
// HostErrorText, HostErrorIsMissing and HostErrorIsExisting read it, and file_streams.cpp records
// its own failures there too. A success doesn't clear it, so those three mean something only
// straight after a failed call, before another failure replaces the error.
static_assert(PATH_MAX <= HostNameSize, "a name the system takes fits the editor's name areas");

namespace {

int LastFileError = 0;

int Fail() {
  RememberFileError();
  return -1;
}

// What the system says of the named file, once the test switch lets it.
int StatNamed(const char* name, struct stat& s) {
  if (FileCallFails(FileCall::Stat) || stat(name, &s) != 0) return Fail();
  return 0;
}

}  // namespace

void RememberFileError() { LastFileError = errno; }

bool HostNameIsUsable(const char* name, std::size_t length) {
  if (std::memchr(name, '\0', length) == nullptr) return true;
  errno = EINVAL;
  RememberFileError();
  return false;
}

int HostStatus(const char* name, HostFileStatus& status) {
  struct stat s {};
  if (StatNamed(name, s) < 0) return -1;
  status = StatusFrom(s);
  return 0;
}

int HostIdentityOf(const char* name, HostFileIdentity& identity) {
  struct stat s {};
  if (StatNamed(name, s) < 0) return -1;
  identity = IdentityFrom(s);
  return 0;
}

bool HostMayWrite(const char* name) {
  if (!FileCallFails(FileCall::Access) && access(name, W_OK) == 0) return true;
  RememberFileError();
  return false;
}

namespace {

// As many links in a row as the system follows before it calls it a loop.
constexpr int MostLinksInARow = 40;

// Where one link leads: its text, read from the link's own directory when
// it is relative.
int ReadLinkStep(const char* name, char* resolved) {
  char text[HostNameSize];
  const ssize_t length = readlink(name, text, sizeof text - 1);
  if (length < 0) return Fail();
  text[length] = '\0';
  const char* slash = std::strrchr(name, '/');
  const std::size_t directory = text[0] != '/' && slash != nullptr ? static_cast<std::size_t>(slash - name) + 1 : 0;
  if (directory + static_cast<std::size_t>(length) >= HostNameSize) {
    errno = ENAMETOOLONG;
    return Fail();
  }
  std::memcpy(resolved, name, directory);
  std::memcpy(resolved + directory, text, static_cast<std::size_t>(length) + 1);
  return 0;
}

// A link that leads nowhere names the file it would lead to: its links are
// followed, one after another, to the first name that is no link.
int ResolveDanglingLink(const char* name, char* resolved) {
  if (ReadLinkStep(name, resolved) < 0) return -1;
  for (int step = 1; step < MostLinksInARow; ++step) {
    struct stat s {};
    if (lstat(resolved, &s) != 0 || !S_ISLNK(s.st_mode)) return 1;
    char link[HostNameSize];
    std::memcpy(link, resolved, std::strlen(resolved) + 1);
    if (ReadLinkStep(link, resolved) < 0) return -1;
  }
  errno = ELOOP;
  return Fail();
}

}  // namespace

int HostResolveLink(const char* name, char* resolved) {
  struct stat s {};
  if (lstat(name, &s) != 0 || !S_ISLNK(s.st_mode)) return 0;
  char* path = realpath(name, nullptr);
  if (path == nullptr) return errno == ENOENT ? ResolveDanglingLink(name, resolved) : Fail();
  const std::size_t length = std::strlen(path);
  if (length >= HostNameSize) {
    std::free(path);
    errno = ENAMETOOLONG;
    return Fail();
  }
  std::memcpy(resolved, path, length + 1);
  std::free(path);
  return 1;
}

namespace {

// Errors the system gives only once it has followed the link: a FIFO nobody
// reads, a file another process holds a lease on, a program that is running.
bool RefusedAfterFollowing(int error) { return error == ENXIO || error == EAGAIN || error == ETXTBSY; }

// Whether the file opened through the link is the one `target` names; a
// file the try made goes again.
int CheckTriedFile(int descriptor, const char* target, bool targetExists) {
  struct stat opened {};
  struct stat named {};
  if (fstat(descriptor, &opened) != 0 || stat(target, &named) != 0) return Fail();
  if (opened.st_dev != named.st_dev || opened.st_ino != named.st_ino) return 1;
  if (!targetExists && unlink(target) != 0) return Fail();
  return 0;
}

}  // namespace

int HostTryLinkForWriting(const char* link, const char* target, bool targetExists) {
  if (FileCallFails(FileCall::Open)) return Fail();
  const int flags = O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (targetExists ? 0 : O_CREAT);
  const int descriptor = open(link, flags, 0600);
  if (descriptor < 0) return RefusedAfterFollowing(errno) ? 0 : Fail();
  const int checked = CheckTriedFile(descriptor, target, targetExists);
  close(descriptor);
  return checked;
}

int HostRename(const char* from, const char* to) {
  if (FileCallFails(FileCall::Rename) || rename(from, to) != 0) return Fail();
  return 0;
}

int HostUnlink(const char* name) {
  if (FileCallFails(FileCall::Unlink) || unlink(name) != 0) return Fail();
  return 0;
}

int HostLink(const char* existing, const char* name) {
  if (FileCallFails(FileCall::Link) || link(existing, name) != 0) return Fail();
  return 0;
}

int FormDirectoryName(const char* name, char* directory) {
  const char* slash = std::strrchr(name, '/');
  if (slash == nullptr) {
    std::memcpy(directory, ".", 2);
    return 0;
  }
  const auto length = static_cast<std::size_t>(slash - name);
  if (length >= HostNameSize) {
    errno = ENAMETOOLONG;
    return Fail();
  }
  std::memcpy(directory, length == 0 ? "/" : name, length == 0 ? 1 : length);
  directory[length == 0 ? 1 : length] = '\0';
  return 0;
}

int HostSyncDirectoryOf(const char* name) {
  char directory[HostNameSize];
  if (FormDirectoryName(name, directory) < 0) return -1;
  const int descriptor = open(directory, O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return Fail();
  const bool refused = FileCallFails(FileCall::Fsync);
  const bool synced = !refused && fsync(descriptor) == 0;
  if (!synced) RememberFileError();
  close(descriptor);
  return synced ? 0 : -1;
}

const char* HostErrorText() { return LastFileError != 0 ? std::strerror(LastFileError) : nullptr; }

bool HostErrorIsMissing() { return LastFileError == ENOENT || LastFileError == ENOTDIR; }

bool HostErrorIsExisting() { return LastFileError == EEXIST; }

bool HostErrorIsDenied() { return LastFileError == EACCES; }
