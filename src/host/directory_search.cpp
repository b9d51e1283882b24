// The directory search behind EN: glob(3) expands the pattern, and only the
// regular files it names that are not hidden are handed on.
#include "host/platform.h"

#include "host/host.h"
#include "host/host_internal.h"

#include <cstring>
#include <glob.h>
#include <sys/stat.h>

namespace {

// A name whose own part (after the last "/") begins with "." is hidden.
bool IsHidden(const char* path) {
  const char* slash = std::strrchr(path, '/');
  return (slash != nullptr ? slash[1] : path[0]) == '.';
}

// A regular file, or a symbolic link that leads to one.
bool IsRegularFile(const char* path) {
  struct stat s {};
  return stat(path, &s) == 0 && S_ISREG(s.st_mode);
}

int HandOn(const glob_t& found, HostFileMatch match) {
  for (std::size_t i = 0; i < found.gl_pathc; ++i) {
    const char* path = found.gl_pathv[i];
    if (!IsHidden(path) && IsRegularFile(path) && !match(path, std::strlen(path))) return -1;
  }
  return 0;
}

}  // namespace

int HostFindFiles(const char* pattern, std::size_t length, HostFileMatch match) {
  if (std::memchr(pattern, '\0', length) != nullptr) return 0;
  if (FileCallFails(FileCall::Glob)) return -1;
  glob_t found{};
  const int result = glob(pattern, 0, nullptr, &found);
  const int status = result == 0 ? HandOn(found, match) : result == GLOB_NOSPACE ? -1 : 0;
  globfree(&found);
  return status;
}
