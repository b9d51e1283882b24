// The host's written files after a failed write: the bytes not written out
// stay pending, a later write-out sends them, and bytes taken back leave the
// buffer or are cut off a regular file again.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "host/host.h"
#include "support/scratch_directory.h"
#include "support/whole_files.h"

namespace fs = std::filesystem;

namespace {

// Pending copies the bytes a file still holds unsent into a string, so that a test can compare
// them. One test writes to a device that refuses the data, the other to a regular file that
// accepts it; both then take bytes back and check the taken count.
std::string Pending(HostFile* file) {
  const unsigned char* bytes = nullptr;
  const std::size_t count = HostPendingBytes(file, bytes);
  return std::string(reinterpret_cast<const char*>(bytes), count);
}

TEST(HostWriteFailures, AFullDeviceLeavesTheBytesPendingAndTakenBackTheyGo) {
  HostFile* file = HostCreateForWriting("/dev/full");
  if (file == nullptr) GTEST_SKIP() << "no /dev/full here";
  EXPECT_EQ(HostWriteFile(file, "abc", 3), 3u);
  EXPECT_EQ(HostWriteFile(file, "def", 3), 3u);
  // The small writes above succeed because they only reach the buffer; the device's refusal shows
  // first here.
  EXPECT_EQ(HostSyncFile(file), -1);
  EXPECT_STREQ(HostErrorText(), "No space left on device");
  EXPECT_EQ(Pending(file), "abcdef");
  EXPECT_EQ(HostTakenCount(file), 6);
  // The number is how many bytes to keep, not how many to drop: 2 of the 6 leaves "ab".
  EXPECT_EQ(HostTakeBackWrites(file, 2), 0);
  EXPECT_EQ(Pending(file), "ab");
  EXPECT_EQ(HostTakenCount(file), 2);
  EXPECT_EQ(HostCloseFile(file), 0);
}

class HostCutBack : public testing::Test {
 protected:
  ScratchDirectory scratch_{"cut-back"};
  const fs::path directory_ = scratch_.Path();
};

TEST_F(HostCutBack, BytesThatReachedARegularFileAreCutOffAndTheWritesGoOnFromThere) {
  const std::string name = (directory_ / "out").string();
  HostFile* file = HostCreateForWriting(name.c_str());
  ASSERT_NE(file, nullptr);
  const std::string large(3 * 1024 * 1024, 'x');
  EXPECT_EQ(HostWriteFile(file, "head\n", 5), 5u);
  EXPECT_EQ(HostWriteFile(file, large.data(), large.size()), large.size());
  EXPECT_EQ(HostTakeBackWrites(file, 5), 0);
  EXPECT_EQ(HostTakenCount(file), 5);
  // This must land at offset 5; a file offset left at 3145733 would put a gap of zero bytes before
  // it.
  EXPECT_EQ(HostWriteFile(file, "tail\n", 5), 5u);
  EXPECT_EQ(HostSyncFile(file), 0);
  EXPECT_EQ(HostCloseFile(file), 0);
  EXPECT_EQ(ReadWholeFile(name), "head\ntail\n");
}

}  // namespace
