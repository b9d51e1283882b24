// Trying a symbolic link for writing: the file it leads to is neither cut nor
// changed, a file the try had to make goes again, a FIFO nobody reads does
// not make it wait, and a link that leads elsewhere than the name given, or
// to what cannot be written, is told apart.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include "host/host.h"
#include "support/scratch_directory.h"
#include "support/whole_files.h"

namespace fs = std::filesystem;

namespace {

class LinkTry : public testing::Test {
 protected:
  std::string Path(const char* name) const { return (dir_ / name).string(); }
  int Try(const char* target, bool exists) const {
    fs::create_symlink(target, dir_ / "link");
    return HostTryLinkForWriting(Path("link").c_str(), Path(target).c_str(), exists);
  }

  ScratchDirectory scratch_{"link-try"};
  const fs::path dir_ = scratch_.Path();
};

TEST_F(LinkTry, TheFileItLeadsToStaysAsItWas) {
  WriteWholeFile(dir_ / "a", "old\n");
  const auto written = fs::last_write_time(dir_ / "a");
  EXPECT_EQ(Try("a", true), 0);
  EXPECT_EQ(ReadWholeFile(dir_ / "a"), "old\n");
  EXPECT_EQ(fs::last_write_time(dir_ / "a"), written);
}

TEST_F(LinkTry, AFileTheTryMadeGoesAgain) {
  EXPECT_EQ(Try("a", false), 0);
  EXPECT_EQ(NamesIn(dir_), std::set<std::string>{"link"});
}

TEST_F(LinkTry, ALinkThatLeadsElsewhereIsToldApart) {
  WriteWholeFile(dir_ / "a", "a\n");
  WriteWholeFile(dir_ / "b", "b\n");
  fs::create_symlink("b", dir_ / "link");
  EXPECT_EQ(HostTryLinkForWriting(Path("link").c_str(), Path("a").c_str(), true), 1);
  EXPECT_EQ(ReadWholeFile(dir_ / "b"), "b\n");
}

TEST_F(LinkTry, AFifoNobodyReadsDoesNotMakeItWait) {
  ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0600), 0) << std::strerror(errno);
  EXPECT_EQ(Try("fifo", true), 0);
}

TEST_F(LinkTry, ADirectoryCannotBeWritten) {
  fs::create_directory(dir_ / "d");
  EXPECT_EQ(Try("d", true), -1);
  EXPECT_STREQ(HostErrorText(), std::strerror(EISDIR));
}

}  // namespace
