// A memory file that cannot be used: start-up warns, leaves it as it is and
// goes on as without one, the named file opened and its first page read, so
// that a save keeps the text. Also a disk too full to write a new memory.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

#include "support/case_table.h"
#include "support/scratch_directory.h"
#include "support/whole_files.h"

namespace fs = std::filesystem;

namespace {

struct Trouble {
  const char* Name;
  std::function<void(const fs::path&)> Make;  // makes vink0.tmp in the directory
  const char* Reason;
  bool NeedsRoot = false;
  std::vector<std::pair<std::string, std::string>> Environment = {};
};

void PrintTo(const Trouble& t, std::ostream* out) { *out << t.Name; }

void MakeRemembering(const fs::path& path) { WriteWholeFile(path, "other.txt"); }

// clang-format off
const Trouble Troubles[] = {
    {"ADirectory", [](const fs::path& d) { fs::create_directory(d / "vink0.tmp"); }, "it is not an ordinary file"},
    {"AFifo", [](const fs::path& d) { ASSERT_EQ(mkfifo((d / "vink0.tmp").c_str(), 0644), 0); },
     "it is not an ordinary file"},
    {"ALinkToAFile",
     [](const fs::path& d) {
       MakeRemembering(d / "elsewhere");
       fs::create_symlink("elsewhere", d / "vink0.tmp");
     },
     "it is a symbolic link"},
    {"ALinkThatLeadsNowhere", [](const fs::path& d) { fs::create_symlink("nowhere", d / "vink0.tmp"); },
     "it is a symbolic link"},
    {"AnotherUsersFile",
     [](const fs::path& d) {
       MakeRemembering(d / "vink0.tmp");
       fs::permissions(d / "vink0.tmp", static_cast<fs::perms>(0600));
       ASSERT_EQ(chown((d / "vink0.tmp").c_str(), 65534, 65534), 0);
     },
     "it belongs to another user", true},
    {"AnotherUsersLinkInASharedDirectory",
     [](const fs::path& d) {
       fs::permissions(d, static_cast<fs::perms>(01777));
       MakeRemembering(d / "mine");
       fs::create_symlink("mine", d / "vink0.tmp");
       ASSERT_EQ(lchown((d / "vink0.tmp").c_str(), 65534, 65534), 0);
     },
     "it is a symbolic link", true},
    {"AFileOthersMayWrite",
     [](const fs::path& d) {
       MakeRemembering(d / "vink0.tmp");
       fs::permissions(d / "vink0.tmp", static_cast<fs::perms>(0602));
     },
     "other users may write it"},
    {"AFileItsGroupMayWrite",
     [](const fs::path& d) {
       MakeRemembering(d / "vink0.tmp");
       fs::permissions(d / "vink0.tmp", static_cast<fs::perms>(0620));
     },
     "other users may write it"},
    {"AFileThatCannotBeRead", [](const fs::path& d) { MakeRemembering(d / "vink0.tmp"); },
     "Input/output error", false, {{"VINKX_FAIL_FILE_CALL", "read:1:EIO"}}},
};
// clang-format on

// What a directory entry is, without following a link: its kind, and its
// bytes or where it leads and what the file there holds.
std::string Describe(const fs::path& path) {
  const fs::file_status s = fs::symlink_status(path);
  if (fs::is_symlink(s)) {
    const std::string held = fs::exists(path) ? " holding " + ReadWholeFile(path) : "";
    return "link to " + fs::read_symlink(path).string() + held;
  }
  if (fs::is_directory(s)) return "directory";
  if (fs::is_fifo(s)) return "fifo";
  struct stat owner {};
  lstat(path.c_str(), &owner);
  return "file of " + std::to_string(owner.st_uid) + ": " + ReadWholeFile(path);
}

class MemoryTrouble : public testing::TestWithParam<Trouble> {
 protected:
  void SetUp() override {
    if (GetParam().NeedsRoot && geteuid() != 0) GTEST_SKIP() << "giving a file to another user needs root";
    GetParam().Make(dir_);
    before_ = Describe(dir_ / "vink0.tmp");
  }
  RunResult Run(const std::vector<std::string>& arguments, const std::string& keys) {
    return RunProgramIn(dir_.string(), keys, GetParam().Environment, arguments, 10);
  }

  std::string Warning() const {
    return std::string("%Can't use VINK's memory file \"vink0.tmp\": ") + GetParam().Reason + "\n";
  }

  ScratchDirectory scratch_{"memory"};
  const fs::path dir_ = scratch_.Path();
  std::string before_;
};

TEST_P(MemoryTrouble, TheNamedFileIsEditedAndSaved) {
  WriteWholeFile(dir_ / "f.txt", "old\n");
  const RunResult result = Run({"vink", "f.txt"}, "ZJInew\n\033EX\033\033");
  ASSERT_FALSE(result.TimedOut);
  EXPECT_EQ(result.Status, 0);
  EXPECT_EQ(EncodeBytes(result.Output), EncodeBytes(Warning() + "*ZJInew\n$EX$$\n"));
  EXPECT_EQ(ReadWholeFile(dir_ / "f.txt"), "old\nnew\n");
  EXPECT_EQ(Describe(dir_ / "vink0.tmp"), before_) << "the memory file is left as it was";
}

TEST_P(MemoryTrouble, AStartWithoutANameOpensNothing) {
  const RunResult result = Run({"vink"}, "Z=\033\033");
  ASSERT_FALSE(result.TimedOut);
  EXPECT_EQ(result.Status, 0);
  EXPECT_EQ(EncodeBytes(result.Output), EncodeBytes(Warning() + "*Z=$$\n0\n*"));
  EXPECT_EQ(Describe(dir_ / "vink0.tmp"), before_) << "the memory file is left as it was";
}

INSTANTIATE_TEST_SUITE_P(Troubles, MemoryTrouble, testing::ValuesIn(Troubles),
                         [](const testing::TestParamInfo<Trouble>& param) { return std::string(param.param.Name); });

// The memory names the file edited last, which is the user's business alone:
// a new memory file, and one that replaces an old memory readable by others,
// is readable and writable by the user alone, whatever the umask allows.
TEST(MemoryFile, IsTheUsersAlone) {
  const ScratchDirectory scratch("private-memory");
  const fs::path& dir = scratch.Path();
  WriteWholeFile(dir / "f.txt", "old\n");
  WriteWholeFile(dir / "g.txt", "old\n");
  const mode_t mask = umask(0);
  const RunResult first = RunProgramIn(dir.string(), "HT\033\033", {}, {"vink", "f.txt"}, 10);
  const unsigned made = static_cast<unsigned>(fs::status(dir / "vink0.tmp").permissions());
  fs::permissions(dir / "vink0.tmp", static_cast<fs::perms>(0644));
  const RunResult second = RunProgramIn(dir.string(), "HT\033\033", {}, {"vink", "g.txt"}, 10);
  umask(mask);
  EXPECT_EQ(first.Status, 0);
  EXPECT_EQ(second.Status, 0);
  EXPECT_EQ(made, 0600u);
  EXPECT_EQ(static_cast<unsigned>(fs::status(dir / "vink0.tmp").permissions()), 0600u);
  EXPECT_EQ(ReadWholeFile(dir / "vink0.tmp"), "g.txt");
  EXPECT_EQ(NamesIn(dir), (std::set<std::string>{"f.txt", "g.txt", "vink0.tmp"}));
}

// A small file system of its own, filled to the last block, holds the memory
// file: the new memory cannot be written, which is a warning; the old memory
// stays whole and the file is still opened with its first page read.
TEST(MemoryOnAFullDisk, IsLeftAsItWas) {
  if (geteuid() != 0) GTEST_SKIP() << "mounting a small file system needs root";
  const ScratchDirectory scratch("full");
  const fs::path& dir = scratch.Path();
  const fs::path disk = dir / "disk";
  fs::create_directory(disk);
  if (mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0) {
    GTEST_SKIP() << "no tmpfs can be mounted here: " << std::strerror(errno);
  }
  WriteWholeFile(dir / "f.txt", "old\n");
  WriteWholeFile(disk / "memory", "other.txt");
  {
    std::ofstream filler(disk / "filler", std::ios::binary);
    const std::string block(4096, 'x');
    while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {
    }
  }
  const RunResult result =
      RunProgramIn(dir.string(), "HT\033\033", {{"VIN$MEMORY", "$disk/memory"}}, {"vink", "f.txt"}, 10);
  const std::string memory = ReadWholeFile(disk / "memory");
  const auto left = std::distance(fs::directory_iterator(disk), fs::directory_iterator());
  umount(disk.c_str());
  EXPECT_EQ(result.Status, 0);
  EXPECT_EQ(EncodeBytes(result.Output),
            EncodeBytes("%Can't write VINK's memory file \"disk/memory\": No space left on device\n"
                        "*HT$$\nold\n*"));
  EXPECT_EQ(memory, "other.txt");
  EXPECT_EQ(left, 2) << "no file is left beside the memory";
}

}  // namespace
