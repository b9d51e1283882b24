// The current directory's name and the user's private directories, where
// the editor keeps what it must remember between runs.
#include "host/platform.h"
#include "host/host.h"
#include "host/host_files.h"
#include "host/host_internal.h"
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

int HostCurrentDirectory(char* directory) {
  if (getcwd(directory, HostNameSize) != nullptr) return 0;
  RememberFileError();
  return -1;
}

namespace {

// One directory of the path: made when missing, accepted when a directory
// (links followed, as a home directory may be one) is there already.
int MakeOne(const char* path) {
  if (mkdir(path, 0700) == 0) return 0;
  struct stat status {};
  if (errno == EEXIST && stat(path, &status) == 0 && S_ISDIR(status.st_mode)) return 0;
  if (errno == EEXIST) errno = ENOTDIR;
  RememberFileError();
  return -1;
}

}  // namespace

int HostMakePrivateDirectories(const char* path) {
  const std::size_t length = std::strlen(path);
  if (length >= HostNameSize) {
    errno = ENAMETOOLONG;
    RememberFileError();
    return -1;
  }
  char part[HostNameSize];
  std::memcpy(part, path, length + 1);
  for (std::size_t i = 1; i <= length; ++i) {
    if (part[i] != '/' && part[i] != '\0') continue;
    if (part[i - 1] == '/') continue;
    const char kept = part[i];
    part[i] = '\0';
    if (MakeOne(part) != 0) return -1;
    part[i] = kept;
  }
  return 0;
}
