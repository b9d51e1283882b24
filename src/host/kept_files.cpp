// The files that keep text when the editor ends without saving it: a
// recovery file written whole and durable under a new name of its own, the
// names left beside a file by earlier runs, and whether the process that
// left one still runs.
#include "host/platform.h"

#include "host/host.h"
#include "host/host_files.h"
#include "host/host_internal.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

bool WriteAll(int descriptor, const unsigned char* bytes, std::size_t count) {
  while (count > 0) {
    const ssize_t written = write(descriptor, bytes, count);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      if (written == 0) errno = EIO;
      return false;
    }
    bytes += written;
    count -= static_cast<std::size_t>(written);
  }
  return true;
}

// The directory part of a name, "." when it has none, "/" for a name just
// below the root; false when it does not fit.
bool DirectoryOf(const char* name, char* directory, const char*& last) {
  const char* slash = std::strrchr(name, '/');
  last = slash != nullptr ? slash + 1 : name;
  const std::size_t length = slash == nullptr ? 1 : slash == name ? 1 : static_cast<std::size_t>(slash - name);
  if (length >= HostNameSize) return false;
  std::memcpy(directory, slash == nullptr ? "." : slash == name ? "/" : name, length);
  directory[length] = '\0';
  return true;
}

// How much of an entry stands for the last component `last`: all of the
// component when the entry begins with it and goes on; for a temporary whose
// component had to be cut (the entry is as long as a name can be), the part
// before its last mark when that part begins the component; else 0.
std::size_t StemLength(const char* entry, std::size_t length, const char* last, std::size_t lastLength) {
  if (length > lastLength && std::memcmp(entry, last, lastLength) == 0) return lastLength;
  if (length != LongestNameComponent) return 0;
  const std::size_t markLength = sizeof TemporaryMark - 1;
  std::size_t stem = length - markLength;
  while (stem > 0 && std::memcmp(entry + stem, TemporaryMark, markLength) != 0) --stem;
  return stem > 0 && stem < lastLength && std::memcmp(entry, last, stem) == 0 ? stem : 0;
}

}  // namespace

int HostWritePrivateFile(const char* name, const HostPiece* pieces, int count) {
  const int descriptor = open(name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (descriptor < 0) {
    RememberFileError();
    return -1;
  }
  bool written = true;
  for (int k = 0; k < count && written; ++k) written = WriteAll(descriptor, pieces[k].Bytes, pieces[k].Length);
  written = written && fsync(descriptor) == 0;
  if (!written) RememberFileError();
  const bool closed = close(descriptor) == 0;
  if (written && !closed) RememberFileError();
  if (!written || !closed) {
    unlink(name);
    return -1;
  }
  // The text is durable in the file; an entry the directory's sync could not
  // make durable as well is no reason to take the only copy away again.
  static_cast<void>(HostSyncDirectoryOf(name));
  return 0;
}

void HostFindBeside(const char* name, HostNameFound found) {
  char directory[HostNameSize];
  const char* last = nullptr;
  if (!DirectoryOf(name, directory, last)) return;
  const std::size_t lastLength = std::strlen(last);
  const std::size_t prefixLength = static_cast<std::size_t>(last - name);
  DIR* entries = opendir(directory);
  if (entries == nullptr) return;
  char sibling[HostNameSize];
  std::memcpy(sibling, name, prefixLength);
  while (const dirent* entry = readdir(entries)) {
    const std::size_t length = std::strlen(entry->d_name);
    const std::size_t stem = StemLength(entry->d_name, length, last, lastLength);
    if (stem == 0 || prefixLength + length >= HostNameSize) continue;
    std::memcpy(sibling + prefixLength, entry->d_name, length + 1);
    found(sibling, entry->d_name + stem);
  }
  closedir(entries);
}

bool HostProcessRuns(long pid) {
  if (pid <= 0 || static_cast<long>(static_cast<pid_t>(pid)) != pid) return false;
  return kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}
