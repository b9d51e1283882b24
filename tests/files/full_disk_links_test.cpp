// A real full disk: a small memory file system mounted for the test (which
// needs root). A file with a second name takes its new text in place only
// once a copy of its old text is whole beside it; where there is no room for
// that copy the save is refused before anything changed, and the new text
// is kept in the file the message names.
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
#include <regex>
#include <string>

#include "support/case_table.h"
#include "support/scratch_directory.h"
#include "support/whole_files.h"

namespace fs = std::filesystem;

namespace {

class FullDiskTest : public testing::Test {
 protected:
  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "mounting a small file system needs root";
    if (mount("tmpfs", dir_.c_str(), "tmpfs", 0, "size=2m") != 0) {
      GTEST_SKIP() << "no small file system could be mounted here";
    }
    mounted_ = true;
  }
  void TearDown() override {
    if (mounted_) umount(dir_.c_str());
  }

  ScratchDirectory scratch_{"full"};
  const fs::path dir_ = scratch_.Path();
  ScratchDirectory sources_{"full-source"};
  const fs::path source_ = sources_.Path() / "new.txt";
  bool mounted_ = false;
};

TEST_F(FullDiskTest, ALinkedFileWithNoRoomForACopyOfItsOldTextIsNotTouched) {
  std::string old;
  for (int i = 0; i < 262144; ++i) old += "OLD\n";
  WriteWholeFile(dir_ / "a.txt", old);
  fs::create_hard_link(dir_ / "a.txt", dir_ / "b.txt");
  WriteWholeFile(source_, std::string(600000, 'n'));
  const std::string keys = "ER" + source_.string() + "\033EWa.txt\033Y\033\033EX\033\033Z=\033\033";
  const RunResult result = RunProgramIn(dir_.string(), keys, {}, {}, 20);
  std::smatch kept;
  const std::regex message(
      "\\?SYS   No space left on device\n\\?UCO   unable to close output file\n"
      "% The new text is kept in (a\\.txt\\.vinkx-\\d+-\\w{6})\n\\*Z=\\$\\$\n0\n");
  ASSERT_TRUE(std::regex_search(result.Output, kept, message)) << EncodeBytes(result.Output);
  EXPECT_TRUE(ReadWholeFile(dir_ / "a.txt") == old);
  EXPECT_TRUE(fs::equivalent(dir_ / "a.txt", dir_ / "b.txt"));
  EXPECT_EQ(ReadWholeFile(dir_ / kept[1].str()).size(), 600000u);
  EXPECT_EQ(result.Files.size(), 3u) << "a copy of the old text cut short is left behind";
}

}  // namespace
