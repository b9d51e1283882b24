// What the host's two file sources share: the record of the last failed call
// and the identity of a file from its status.
#pragma once

#include <sys/stat.h>

#include "host/host.h"

// Keeps errno of a call that has just failed, so that the error text stays
// that of the failure even when later calls (a cleanup) change errno.
void RememberFileError();

inline HostFileIdentity IdentityFrom(const struct stat& s) {
  return {static_cast<uint64_t>(s.st_dev), static_cast<uint64_t>(s.st_ino), static_cast<int64_t>(s.st_size),
          static_cast<int64_t>(s.st_mtim.tv_sec), static_cast<int64_t>(s.st_mtim.tv_nsec), S_ISREG(s.st_mode)};
}
