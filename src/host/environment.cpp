// The environment variables the editor reads. Its own variables have names
// holding "$", which POSIX shells cannot export, so each is also read under
// the name with "_" in place of the "$".
#include "host/platform.h"

#include "host/host.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr char EditorPrefix[] = "VIN$";
constexpr std::size_t EditorPrefixLength = sizeof EditorPrefix - 1;
// Longer than any name the editor reads; a longer name has no second spelling.
constexpr std::size_t LongestVariableName = 64;

}  // namespace

const char* HostGetEnvironment(const char* name) {
  const char* value = std::getenv(name);
  if (value != nullptr || std::strncmp(name, EditorPrefix, EditorPrefixLength) != 0) return value;
  const std::size_t length = std::strlen(name);
  if (length >= LongestVariableName) return nullptr;
  char exportable[LongestVariableName];
  std::memcpy(exportable, name, length + 1);
  exportable[EditorPrefixLength - 1] = '_';
  return std::getenv(exportable);
}
