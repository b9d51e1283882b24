// The match list of the directory search against the directory as the
// standard library lists it: a list that outgrows its first block delivers
// every name once, in byte order, and then answers no more.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/file_name.h"
#include "files/directory_search.h"
#include "support/scratch_directory.h"

namespace fs = std::filesystem;

namespace {

class DirectorySearch : public testing::Test {
 protected:
  void SetUp() override {
    saved_ = FileName.FileNameBuffer;
    FileName.FileNameBuffer = static_cast<unsigned char*>(std::malloc(FileNameBufferSize));
  }
  void TearDown() override {
    ReleaseDirectoryMatchList();
    DirectoryMatchList.State = DirectorySearchState::NotStarted;
    std::free(FileName.FileNameBuffer);
    FileName.FileNameBuffer = saved_;
  }

  void MakeFile(const std::string& name) { std::ofstream(directory_ / name) << name; }

  static void SetPattern(const std::string& pattern) {
    pattern.copy(reinterpret_cast<char*>(FileName.FileNameBuffer), pattern.size());
    FileName.FileNameLength = pattern.size();
    SetDirectoryPattern();
  }

  // Every name NextDirectoryMatch delivers until it answers no more.
  static std::vector<std::string> Matches() {
    std::vector<std::string> names;
    while (NextDirectoryMatch() == DirectoryMatch::Found) {
      names.emplace_back(reinterpret_cast<const char*>(FileName.FileNameBuffer), FileName.FileNameLength);
    }
    return names;
  }

  // The regular files of the directory whose names end in ".c", as paths, in byte order.
  std::vector<std::string> Listed() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory_)) {
      if (entry.is_regular_file() && entry.path().extension() == ".c") names.push_back(entry.path().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  ScratchDirectory scratch_{"search"};
  const fs::path directory_ = scratch_.Path();

 private:
  unsigned char* saved_ = nullptr;
};

TEST_F(DirectorySearch, AListLargerThanItsFirstBlockDeliversEveryNameInOrder) {
  for (int i = 0; i < 300; ++i) {
    MakeFile("match-" + std::to_string(i * 7919 % 1000) + "-with-a-name-long-enough-to-fill-blocks.c");
  }
  MakeFile("other.h");
  SetPattern((directory_ / "*.c").string());
  const std::vector<std::string> expected = Listed();
  ASSERT_EQ(expected.size(), 300u);
  EXPECT_EQ(Matches(), expected);
  EXPECT_EQ(NextDirectoryMatch(), DirectoryMatch::NoMore);
}

TEST_F(DirectorySearch, SettingThePatternAgainStartsOver) {
  MakeFile("a.c");
  MakeFile("b.c");
  SetPattern((directory_ / "*.c").string());
  ASSERT_EQ(NextDirectoryMatch(), DirectoryMatch::Found);
  SetPattern((directory_ / "*.c").string());
  EXPECT_EQ(Matches(), Listed());
}

}  // namespace
