// The environment variables the editor reads and sets, under the names it
// gives; the second spelling of its own variables is the editor's rule, not
// the host's.
#include "host/platform.h"

#include "host/host.h"

#include <cstdlib>

const char* HostGetEnvironment(const char* name) { return std::getenv(name); }

int HostSetEnvironment(const char* name, const char* value) { return setenv(name, value, 1) != 0 ? -1 : 0; }

int HostRemoveEnvironment(const char* name) { return unsetenv(name) != 0 ? -1 : 0; }
