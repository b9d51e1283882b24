// The table of unfinished outputs that a terminating signal deletes: only
// the names of slots marked unfinished go, a slot marked finished keeps its
// file, a slot number outside the table is ignored, and a name as long as the
// host takes is kept whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "host/host.h"
#include "host/host_internal.h"
#include "support/scratch_directory.h"
#include "support/whole_files.h"

namespace {

namespace fs = std::filesystem;

class UnfinishedFiles : public ::testing::Test {
 protected:
  void TearDown() override {
    for (int slot = 0; slot < HostUnfinishedFileCount; ++slot) HostMarkFinished(slot);
  }
  std::string Made(const std::string& name) {
    const std::string path = directory_ + "/" + name;
    WriteWholeFile(path, "text");
    return path;
  }
  ScratchDirectory scratch_{"unfinished"};
  const std::string directory_ = scratch_.Path().string();
};

TEST_F(UnfinishedFiles, OnlyTheSlotsMarkedUnfinishedAreDeleted) {
  const std::string first = Made("first");
  const std::string second = Made("second");
  const std::string third = Made("third");
  HostMarkUnfinished(0, first.c_str());
  HostMarkUnfinished(1, second.c_str());
  HostMarkUnfinished(2, third.c_str());
  HostMarkFinished(1);
  DeleteUnfinishedFiles();
  EXPECT_FALSE(fs::exists(first));
  EXPECT_TRUE(fs::exists(second));
  EXPECT_FALSE(fs::exists(third));
}

TEST_F(UnfinishedFiles, AMarkedSlotTakesItsNewName) {
  const std::string old = Made("old");
  const std::string now = Made("now");
  HostMarkUnfinished(0, old.c_str());
  HostMarkUnfinished(0, now.c_str());
  DeleteUnfinishedFiles();
  EXPECT_TRUE(fs::exists(old));
  EXPECT_FALSE(fs::exists(now));
}

TEST_F(UnfinishedFiles, SlotsOutsideTheTableAreIgnored) {
  const std::string kept = Made("kept");
  HostMarkUnfinished(-1, kept.c_str());
  HostMarkUnfinished(HostUnfinishedFileCount, kept.c_str());
  HostMarkFinished(-1);
  HostMarkFinished(HostUnfinishedFileCount);
  DeleteUnfinishedFiles();
  EXPECT_TRUE(fs::exists(kept));
}

// A run of slashes makes a name of the longest length for a short path.
TEST_F(UnfinishedFiles, ANameOfTheLongestLengthIsKeptWhole) {
  const std::string made = Made("long");
  const std::string name = directory_ + std::string(HostNameSize - 1 - made.size() + 1, '/') + "long";
  ASSERT_EQ(name.size(), HostNameSize - 1);
  HostMarkUnfinished(0, name.c_str());
  DeleteUnfinishedFiles();
  EXPECT_FALSE(fs::exists(made));
}

}  // namespace
