// A temporary made beside a file whose last component is too long to take
// the temporary's ending whole has that component cut; what a later start
// looks for beside the file still finds it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "host/host.h"

namespace {

std::vector<std::string> Found;

void Collect(const char* sibling, const char* suffix) { Found.push_back(std::string(sibling) + "|" + suffix); }

TEST(LongNameTemporary, IsFoundBesideItsTarget) {
  char pattern[] = "/tmp/vinkx-long-name-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  for (std::size_t length : {20u, 240u, 255u}) {
    SCOPED_TRACE(length);
    const std::string target = std::string(pattern) + "/" + std::string(length, 'n');
    for (HostTemporary kind : {HostTemporary::NewText, HostTemporary::OldText}) {
      char written[HostNameSize];
      HostFile* file = HostCreateTemporary(target.c_str(), written, kind);
      ASSERT_NE(file, nullptr) << HostErrorText();
      HostCloseFile(file);
      Found.clear();
      HostFindBeside(target.c_str(), Collect);
      std::remove(written);
      ASSERT_EQ(Found.size(), 1u);
      const std::string name = written;
      EXPECT_EQ(Found[0], name + "|" + name.substr(name.rfind(".vinkx-")));
    }
  }
  rmdir(pattern);
}

}  // namespace
