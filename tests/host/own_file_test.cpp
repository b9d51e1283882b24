// Opening a file that only the user's own ordinary file may be: the open
// does not wait, but the descriptor it keeps reads as any file's does.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "host/host.h"
#include "host/host_internal.h"
#include "support/whole_files.h"

namespace {

TEST(OwnFile, TheKeptDescriptorReadsWithoutTheOpensNoWait) {
  char pattern[] = "/tmp/vinkx-own-file-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string name = std::string(pattern) + "/memory";
  WriteWholeFile(name, "line\n");
  HostFile* file = nullptr;
  ASSERT_EQ(HostOpenOwnFile(name.c_str(), file), HostOwnFile::Opened);
  const int flags = fcntl(DescriptorOf(file), F_GETFL);
  EXPECT_GE(flags, 0);
  EXPECT_EQ(flags & O_NONBLOCK, 0);
  const unsigned char* bytes = nullptr;
  EXPECT_EQ(HostPeekFile(file, bytes), 5);
  HostCloseFile(file);
  std::remove(name.c_str());
  rmdir(pattern);
}

}  // namespace
