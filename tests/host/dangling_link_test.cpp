// A link that leads nowhere names the file it would lead to, also through
// more links: a save through it creates that file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "host/host.h"

namespace {

TEST(DanglingLink, LinksInARowLeadToTheMissingFile) {
  char pattern[] = "/tmp/vinkx-dangling-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string directory = pattern;
  ASSERT_EQ(symlink("b", (directory + "/a").c_str()), 0);
  ASSERT_EQ(symlink("sub/c", (directory + "/b").c_str()), 0);
  ASSERT_EQ(mkdir((directory + "/sub").c_str(), 0700), 0);
  ASSERT_EQ(symlink((directory + "/d").c_str(), (directory + "/sub/c").c_str()), 0);
  char resolved[HostNameSize];
  EXPECT_EQ(HostResolveLink((directory + "/a").c_str(), resolved), 1);
  EXPECT_EQ(std::string(resolved), directory + "/d");
  EXPECT_EQ(HostResolveLink((directory + "/sub/c").c_str(), resolved), 1);
  EXPECT_EQ(std::string(resolved), directory + "/d");
  std::filesystem::remove_all(directory);
}

}  // namespace
