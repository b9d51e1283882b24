// The launchers vink and mung: each runs the editor that lies beside its own
// file (symbolic links followed) with its command word before the arguments,
// as vinkx vink ... or vinkx mung .... Built apart from the editor, once per
// command word (VINKX_COMMAND_WORD).
#include "host/platform.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>
#ifdef __APPLE__
#include <mach-o/dyld.h>
#endif

namespace {

// The launcher's own file with every link resolved, or empty when unknown.
std::string OwnFile(const char* invokedAs) {
  char path[PATH_MAX];
  char resolved[PATH_MAX];
#ifdef __APPLE__
  uint32_t size = sizeof path;
  if (_NSGetExecutablePath(path, &size) == 0 && realpath(path, resolved) != nullptr) return resolved;
#else
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length > 0) return std::string(path, static_cast<std::size_t>(length));
#endif
  if (std::strchr(invokedAs, '/') != nullptr && realpath(invokedAs, resolved) != nullptr) return resolved;
  return "";
}

}  // namespace

int main(int argc, char** argv) {
  const std::string self = OwnFile(argv[0]);
  // Without a known place of its own the editor is looked for on the search path.
  std::string editor = self.substr(0, self.rfind('/') + 1) + "vinkx";
  std::vector<char*> arguments = {editor.data(), const_cast<char*>(VINKX_COMMAND_WORD)};
  for (int k = 1; k < argc; ++k) arguments.push_back(argv[k]);
  arguments.push_back(nullptr);
  execvp(editor.c_str(), arguments.data());
  std::fprintf(stderr, "%s: %s: %s\n", argv[0], editor.c_str(), std::strerror(errno));
  return 127;
}
