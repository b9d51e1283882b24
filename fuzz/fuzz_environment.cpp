// The environment of the fuzz host: a table of variables that a target fills
// before an input, read and changed by the program through the host calls.
#include <cstring>
#include <map>
#include <string>

#include "fuzz/fuzz_host.h"
#include "host/host.h"

namespace {

std::map<std::string, std::string> Variables;

}  // namespace

void ClearFuzzEnvironment() { Variables.clear(); }

void SetFuzzVariable(const std::string& name, const std::string& value) { Variables[name] = value; }

const char* HostGetEnvironment(const char* name) {
  const auto found = Variables.find(name);
  return found == Variables.end() ? nullptr : found->second.c_str();
}

int HostSetEnvironment(const char* name, const char* value) {
  if (*name == '\0' || std::strchr(name, '=') != nullptr) return -1;
  Variables[name] = value;
  return 0;
}

int HostRemoveEnvironment(const char* name) {
  Variables.erase(name);
  return 0;
}
