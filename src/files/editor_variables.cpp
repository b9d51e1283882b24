// The two spellings of the editor's variables, above the host's plain
// environment calls, so that every host gets the one rule.
#include "files/editor_variables.h"

#include <cstring>

#include "host/host.h"

namespace {

constexpr char EditorPrefix[] = "VIN$";
// Without the terminator that sizeof counts, 5 - 1 = 4, so the "$" sits at index 3.
constexpr std::size_t EditorPrefixLength = sizeof EditorPrefix - 1;

}  // namespace

bool SecondSpelling(const char* name, char* exportable) {
  if (std::strncmp(name, EditorPrefix, EditorPrefixLength) != 0) return false;
  const std::size_t length = std::strlen(name);
  // At most 63 bytes pass, which leaves room for the terminator in the 64 of `exportable`.
  if (length >= LongestVariableName) return false;
  std::memcpy(exportable, name, length + 1);
  // Only the prefix's "$" changes: VIN$INIT gives VIN_INIT, and a later "$" would stay.
  exportable[EditorPrefixLength - 1] = '_';
  return true;
}

const char* GetEditorVariable(const char* name) {
  const char* value = HostGetEnvironment(name);
  char exportable[LongestVariableName];
  // The first spelling wins when both are defined.
  if (value != nullptr || !SecondSpelling(name, exportable)) return value;
  return HostGetEnvironment(exportable);
}

int SetEditorVariable(const char* name, const char* value) {
  if (HostSetEnvironment(name, value) != 0) return -1;
  char exportable[LongestVariableName];
  // A refusal here comes after the first spelling has been set.
  if (SecondSpelling(name, exportable) && HostSetEnvironment(exportable, value) != 0) return -1;
  return 0;
}

int RemoveEditorVariable(const char* name) {
  if (HostRemoveEnvironment(name) != 0) return -1;
  char exportable[LongestVariableName];
  // Left defined, the second spelling would still answer GetEditorVariable after the removal.
  if (SecondSpelling(name, exportable) && HostRemoveEnvironment(exportable) != 0) return -1;
  return 0;
}
