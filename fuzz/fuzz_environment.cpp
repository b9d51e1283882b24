// The environment of the fuzz host: a table of variables that a target fills
// before an input, read and changed by the program through the host calls.
#include <cstring>
#include <map>
#include <string>

#include "fuzz/fuzz_host.h"
#include "host/host.h"

namespace {

std::map<std::string, std::string> Variables;

// The spelling of a VIN$ name that a shell can export; empty for other names.
std::string SecondSpelling(const std::string& name) {
  if (name.compare(0, 4, "VIN$") != 0) return {};
  return "VIN_" + name.substr(4);
}

}  // namespace

void ClearFuzzEnvironment() { Variables.clear(); }

void SetFuzzVariable(const std::string& name, const std::string& value) { Variables[name] = value; }

const char* HostGetEnvironment(const char* name) {
  auto found = Variables.find(name);
  if (found == Variables.end()) {
    const std::string second = SecondSpelling(name);
    if (!second.empty()) found = Variables.find(second);
  }
  return found == Variables.end() ? nullptr : found->second.c_str();
}

int HostSetEnvironment(const char* name, const char* value) {
  if (*name == '\0' || std::strchr(name, '=') != nullptr) return -1;
  Variables[name] = value;
  const std::string second = SecondSpelling(name);
  if (!second.empty()) Variables[second] = value;
  return 0;
}

int HostRemoveEnvironment(const char* name) {
  Variables.erase(name);
  const std::string second = SecondSpelling(name);
  if (!second.empty()) Variables.erase(second);
  return 0;
}
