// Carrying extended attributes over while another process changes one of
// them: the copy gets a value the attribute really had, or fails; it never
// takes bytes from beyond what was read.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/xattr.h>
#include <thread>
#include <unistd.h>

#include "host/host.h"
#include "support/whole_files.h"

namespace {

// One thread flips an attribute of the source file between empty and 4000 bytes while the main
// thread copies it to a second file, up to 20000 times. Each copy that reports success is read
// back with getxattr and must be one of those two values. The loop stops at the first wrong one.
constexpr char Attribute[] = "user.vinkx.race";

std::string ValueOf(const std::string& path) {
  char value[8192];
  const ssize_t size = getxattr(path.c_str(), Attribute, value, sizeof value);
  return size < 0 ? std::string("(none)") : std::string(value, static_cast<std::size_t>(size));
}

TEST(AttributeRace, AValueThatGrowsMeanwhileIsNeverReadPastItsEnd) {
  char pattern[] = "/tmp/vinkx-attribute-race-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string from = std::string(pattern) + "/from";
  const std::string to = std::string(pattern) + "/to";
  WriteWholeFile(from, "");
  WriteWholeFile(to, "");
  if (setxattr(from.c_str(), Attribute, "", 0, 0) != 0) {
    GTEST_SKIP() << "this file system takes no user attributes";
  }
  const std::string grown(4000, 'g');
  std::atomic<bool> done{false};
  std::thread changer([&] {
    while (!done.load()) {
      setxattr(from.c_str(), Attribute, "", 0, 0);
      setxattr(from.c_str(), Attribute, grown.data(), grown.size(), 0);
    }
  });
  HostFile* file = HostOpenForReading(to.c_str(), to.size());
  ASSERT_NE(file, nullptr);
  int wrong = 0;
  for (int round = 0; round < 20000 && wrong == 0; ++round) {
    // Without this, a value left by an earlier round could pass for this round's copy.
    removexattr(to.c_str(), Attribute);
    if (HostCopyAttributes(from.c_str(), file) != 0) continue;
    const std::string copied = ValueOf(to);
    // A copy that reports success but leaves no attribute reads as "(none)" and counts as wrong
    // too.
    if (!copied.empty() && copied != grown) ++wrong;
  }
  // The changer loops until it sees this, so it must come before the join.
  done.store(true);
  changer.join();
  HostCloseFile(file);
  EXPECT_EQ(wrong, 0) << "a copy took bytes the attribute never held";
  std::remove(from.c_str());
  std::remove(to.c_str());
  rmdir(pattern);
}

}  // namespace
