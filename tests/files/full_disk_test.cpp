// A real full disk: a small file system of its own (a tmpfs, which only root
// may mount; the test skips otherwise), half filled by another file. A save
// that finds it full keeps in the buffer the text the file did not take; once
// the other file is gone the same save writes all of the text.
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "support/scratch_directory.h"
#include "support/whole_files.h"

namespace fs = std::filesystem;

namespace {

constexpr int Lines = 1500;
constexpr int LineLength = 1000;

class FullDisk : public testing::Test {
 protected:
  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "mounting a small file system needs root";
    fs::create_directory(Disk());
    if (mount("tmpfs", Disk().c_str(), "tmpfs", 0, "size=2m") != 0) {
      const int error = errno;
      GTEST_SKIP() << "no tmpfs could be mounted: " << std::strerror(error);
    }
    mounted_ = true;
  }

  void TearDown() override {
    if (mounted_) umount(Disk().c_str());
  }

  fs::path Disk() const { return directory_ / "disk"; }
  fs::path Output() const { return directory_ / "out"; }

  // Runs the editor on the disk: the first keys, then, once it has reported
  // the failed write, the filler file goes and the second keys follow.
  int Run(const std::string& first, const std::string& second) const {
    const std::string script = "cd '" + Disk().string() + "' && { printf '%s' \"$1\"; until grep -q UWL '" +
                               Output().string() + "'; do sleep 0.02; done; rm filler; printf '%s' \"$2\"; } | " +
                               VINKX_BINARY + " >'" + Output().string() + "' 2>&1";
    const std::string command =
        "timeout 30 sh -c '" + Quoted(script) + "' sh '" + Quoted(first) + "' '" + Quoted(second) + "'";
    return std::system(command.c_str());
  }

 private:
  // A word for the shell inside single quotes.
  static std::string Quoted(const std::string& text) {
    std::string quoted;
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted;
  }

  ScratchDirectory scratch_{"full"};
  const fs::path directory_ = scratch_.Path();
  bool mounted_ = false;
};

TEST_F(FullDisk, AFullDiskKeepsTheTextAndTheSaveGoesThroughOnceThereIsRoom) {
  WriteWholeFile(Disk() / "filler", std::string(1024 * 1024, 'f'));
  const std::string line = std::string(LineLength - 1, 'x') + "\n";
  const std::string text = [&] {
    std::string all;
    for (int i = 0; i < Lines; ++i) all += line;
    return all;
  }();
  const std::string make = "EWf.txt\033I" + line + "\033HXA" + std::to_string(Lines - 1) + "<GA>";
  const int status = Run(make + "EX\033\033Z=\033\033", "EX\033\033");
  const std::string output = ReadWholeFile(Output());
  // The save that failed is told by the status at the end.
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status << "\n" << output;
  EXPECT_NE(output.find("?SYS   No space left on device\n?UWL   unable to write line to output file\n"),
            std::string::npos)
      << output;
  const std::string asked = "*Z=$$\n";
  const std::size_t z = output.find(asked);
  ASSERT_NE(z, std::string::npos) << output;
  const long kept = std::strtol(output.c_str() + z + asked.size(), nullptr, 10);
  // The one page's write is taken back whole: the file is cut back to
  // nothing, and the buffer holds all of the text.
  EXPECT_EQ(kept, static_cast<long>(text.size()));
  EXPECT_TRUE(ReadWholeFile(Disk() / "f.txt") == text) << "f.txt holds " << ReadWholeFile(Disk() / "f.txt").size();
}

}  // namespace
