// A file's identity and status as the editor keeps them, from what the
// system says of the file; every host that reads files on the system uses
// these.
#pragma once

#include <sys/stat.h>

#include "host/host.h"

inline HostFileIdentity IdentityFrom(const struct stat& s) {
  return {static_cast<uint64_t>(s.st_dev),         static_cast<uint64_t>(s.st_ino),
          static_cast<int64_t>(s.st_size),         static_cast<int64_t>(s.st_mtim.tv_sec),
          static_cast<int64_t>(s.st_mtim.tv_nsec), S_ISREG(s.st_mode)};
}

inline HostFileStatus StatusFrom(const struct stat& s) {
  return {static_cast<unsigned>(s.st_mode & 07777),
          static_cast<int64_t>(s.st_uid),
          static_cast<int64_t>(s.st_gid),
          static_cast<uint64_t>(s.st_nlink),
          S_ISREG(s.st_mode),
          {static_cast<int64_t>(s.st_atim.tv_sec), static_cast<int64_t>(s.st_atim.tv_nsec),
           static_cast<int64_t>(s.st_mtim.tv_sec), static_cast<int64_t>(s.st_mtim.tv_nsec)},
          S_ISFIFO(s.st_mode),
          S_ISBLK(s.st_mode)};
}
