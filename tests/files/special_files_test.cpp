// FIFOs and block devices, which the case tables cannot make: editing a FIFO
// reads what another program writes into it up to its end, EW writes a FIFO
// in place, and a block device is only ever read.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "support/case_table.h"
#include "support/scratch_directory.h"
#include "support/whole_files.h"

namespace fs = std::filesystem;

namespace {

class SpecialFiles : public testing::Test {
 protected:
  std::string Path(const char* name) const { return (directory_ / name).string(); }

  RunResult Run(const std::string& keys, const std::vector<std::string>& arguments) const {
    return RunProgramIn(directory_.string(), keys, {}, arguments, 10);
  }

 private:
  ScratchDirectory scratch_{"special"};
  const fs::path directory_ = scratch_.Path();
};

constexpr char Line[] = "from another program\n";

TEST_F(SpecialFiles, EditingAFifoReadsItToItsEndAndNeverWritesIt) {
  const std::string fifo = Path("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0) << std::strerror(errno);
  std::thread writer([&fifo] {
    const int descriptor = open(fifo.c_str(), O_WRONLY);
    if (descriptor < 0) return;
    EXPECT_EQ(write(descriptor, Line, sizeof Line - 1), static_cast<ssize_t>(sizeof Line - 1));
    close(descriptor);
  });
  const RunResult run = Run("HT\033\033EX\033\033", {"vink", "fifo"});
  // A writer still waiting for a reader, when the editor never opened the FIFO, is let go.
  const int release = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  writer.join();
  if (release >= 0) close(release);
  ASSERT_FALSE(run.TimedOut) << "the FIFO's input never ended";
  EXPECT_EQ(run.Output,
            "%Can't write to file -- opening for input only (it is a FIFO)\n*HT$$\n" + std::string(Line) + "*EX$$\n");
  EXPECT_EQ(run.Status, 0);
  EXPECT_EQ(run.Files.at("fifo"), "<not a file>");
}

// Also through a link, the reader gets the text once and whole.
TEST_F(SpecialFiles, EWWritesAFifoInPlace) {
  const std::string fifo = Path("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0) << std::strerror(errno);
  fs::create_symlink("fifo", Path("link"));
  for (const std::string name : {"fifo", "link"}) {
    SCOPED_TRACE(name);
    std::string received;
    std::thread reader([&fifo, &received] {
      const int descriptor = open(fifo.c_str(), O_RDONLY);
      char bytes[256];
      for (ssize_t n; (n = read(descriptor, bytes, sizeof bytes)) > 0;) {
        received.append(bytes, static_cast<std::size_t>(n));
      }
      close(descriptor);
    });
    const RunResult run = Run("EW" + name + "\033Iabc\n\033EX\033\033", {});
    // A reader still waiting for a writer, when the editor never opened the FIFO, is let go.
    const int release = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    if (release >= 0) close(release);
    reader.join();
    EXPECT_EQ(run.Output, "*EW" + name + "$Iabc\n$EX$$\n");
    EXPECT_EQ(received, "abc\n");
    EXPECT_EQ(run.Files.size(), 2u);
  }
}

TEST_F(SpecialFiles, ABlockDeviceIsNeverWritten) {
  if (geteuid() != 0) GTEST_SKIP() << "making a device node needs root";
  // A node for a loop device that need not exist: the refusal comes before any open.
  if (mknod(Path("disk").c_str(), S_IFBLK | 0600, makedev(7, 250)) != 0) {
    GTEST_SKIP() << "no device node can be made here: " << std::strerror(errno);
  }
  const RunResult run = Run("EWdisk\033\033:EWdisk\033=^UAtext\033E%Adisk\033\033", {});
  EXPECT_EQ(run.Output,
            "*EWdisk$$\n?SYS   A block device is never written as a file\n?UFO   unable to open file disk for "
            "output\n*:EWdisk$=^UAtext$E%Adisk$$\n0\n?SYS   A block device is never written as a file\n"
            "?UFO   unable to open file disk for output\n*");
  EXPECT_EQ(run.Files.size(), 1u);
}

// A loop device over an image file of the test's own; empty when none can be set up.
std::string AttachLoopDevice(const std::string& image) {
  const std::string command = "losetup -f --show '" + image + "' 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return "";
  char line[256] = {};
  const bool read = std::fgets(line, sizeof line, pipe) != nullptr;
  pclose(pipe);
  std::string device = read ? line : "";
  if (!device.empty() && device.back() == '\n') device.pop_back();
  return device;
}

TEST_F(SpecialFiles, EditingABlockDeviceOnlyReadsIt) {
  if (geteuid() != 0) GTEST_SKIP() << "setting up a loop device needs root";
  const std::string image = Path("image");
  const std::string text = "on the disk\n" + std::string(16384 - 12, '\0');
  WriteWholeFile(image, text);
  const std::string device = AttachLoopDevice(image);
  if (device.empty()) GTEST_SKIP() << "no loop device can be set up here";
  const RunResult run = Run("Ichanged \033EX\033\033", {"vink", "/NOMEMORY", device});
  std::system(("losetup -d '" + device + "'").c_str());
  EXPECT_EQ(run.Output, "%Can't write to file -- opening for input only (it is a device)\n*Ichanged $EX$$\n");
  EXPECT_EQ(run.Status, 0);
  EXPECT_TRUE(ReadWholeFile(image) == text) << "the device was written";
}

}  // namespace
