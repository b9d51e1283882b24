// The environment variables the editor reads and sets. Its own variables have
// names holding "$", which POSIX shells cannot export, so each is also read
// under the name with "_" in place of the "$", and set and removed under
// both: a shell leaves the first out of the environment of what it starts.
#include "host/platform.h"

#include "host/host.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr char EditorPrefix[] = "VIN$";
constexpr std::size_t EditorPrefixLength = sizeof EditorPrefix - 1;
// Longer than any name the editor reads; a longer name has no second spelling.
constexpr std::size_t LongestVariableName = 64;

// Writes the second spelling of an editor variable's name to `exportable`
// (LongestVariableName bytes); false when the name has none.
bool SecondSpelling(const char* name, char* exportable) {
  if (std::strncmp(name, EditorPrefix, EditorPrefixLength) != 0) return false;
  const std::size_t length = std::strlen(name);
  if (length >= LongestVariableName) return false;
  std::memcpy(exportable, name, length + 1);
  exportable[EditorPrefixLength - 1] = '_';
  return true;
}

}  // namespace

const char* HostGetEnvironment(const char* name) {
  const char* value = std::getenv(name);
  char exportable[LongestVariableName];
  if (value != nullptr || !SecondSpelling(name, exportable)) return value;
  return std::getenv(exportable);
}

int HostSetEnvironment(const char* name, const char* value) {
  if (setenv(name, value, 1) != 0) return -1;
  char exportable[LongestVariableName];
  if (SecondSpelling(name, exportable) && setenv(exportable, value, 1) != 0) return -1;
  return 0;
}

int HostRemoveEnvironment(const char* name) {
  if (unsetenv(name) != 0) return -1;
  char exportable[LongestVariableName];
  if (SecondSpelling(name, exportable) && unsetenv(exportable) != 0) return -1;
  return 0;
}
