// The counts the file-call counting switch writes: one "kind count" line per
// kind of host file call.
#pragma once

#include <sstream>
#include <string>

// The calls of one kind in the counts; 0 when the kind is not listed.
inline long CallsOf(const std::string& counts, const std::string& kind) {
  std::istringstream lines(counts);
  std::string name;
  long count = 0;
  while (lines >> name >> count) {
    if (name == kind) return count;
  }
  return 0;
}
