// The calendar date and the time of day, in the local time zone.
#include "host/platform.h"

#include "host/host.h"

#include <ctime>

HostDateTime HostNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local = {};
  if (localtime_r(&now, &local) == nullptr) {
    return HostDateTime{1970, 1, 1, 0, 0, 0};
  }
  return HostDateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}
