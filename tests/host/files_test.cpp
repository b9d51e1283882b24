// The host's file operations on a scratch directory: names holding a NUL and
// directories are refused at open time, reads come through the buffer in
// place, temporary files lie beside their target (also when the target's
// name is too long to take the temporary's ending whole), links resolve (also
// links in a row that lead nowhere), the user's own file is read as any file,
// and extended attributes are copied while another process changes them.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "host/host.h"
#include "host/host_internal.h"
#include "support/scratch_directory.h"
#include "support/whole_files.h"

namespace fs = std::filesystem;

namespace {

class HostFiles : public testing::Test {
 protected:
  std::string Path(const char* name) const { return (dir_ / name).string(); }
  void Write(const char* name, const std::string& bytes) const { WriteWholeFile(dir_ / name, bytes); }
  std::string Read(const std::string& path) const { return ReadWholeFile(path); }

  ScratchDirectory scratch_{"host-files"};
  const fs::path dir_ = scratch_.Path();
};

// Collects the rest of the file: each peek shows a piece of the host's buffer, which is copied
// before the skip gives it up. A count of 0 or below ends the loop, so an error looks like the end
// of the file here.
std::string ReadThrough(HostFile* file) {
  std::string text;
  const unsigned char* bytes = nullptr;
  for (std::ptrdiff_t n; (n = HostPeekFile(file, bytes)) > 0;) {
    text.append(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(n));
    HostSkipFile(file, static_cast<std::size_t>(n));
  }
  return text;
}

TEST_F(HostFiles, ANameHoldingANulNamesNoFile) {
  Write("a", "x");
  // The part before the NUL names a file that exists, so an open that ignored the length passed
  // with the name would succeed.
  const std::string name = Path("a") + std::string(1, '\0') + "b";
  EXPECT_EQ(HostOpenForReading(name.c_str(), name.size()), nullptr);
  EXPECT_STREQ(HostErrorText(), std::strerror(EINVAL));
  EXPECT_FALSE(HostErrorIsMissing());
}

TEST_F(HostFiles, ADirectoryIsRefusedAtOpenTime) {
  const std::string name = dir_.string();
  EXPECT_EQ(HostOpenForReading(name.c_str(), name.size()), nullptr);
  EXPECT_STREQ(HostErrorText(), std::strerror(EISDIR));
}

TEST_F(HostFiles, AMissingFileIsMissing) {
  const std::string name = Path("none/deeper");
  EXPECT_EQ(HostOpenForReading(name.c_str(), name.size()), nullptr);
  EXPECT_TRUE(HostErrorIsMissing());
}

TEST_F(HostFiles, ReadingDeliversEveryByteAndCountsWhatIsLeft) {
  std::string bytes(700000, 'a');
  // Multiplying by 7 runs through all 256 byte values, NUL included; at i = 37, for example, 259
  // is stored as 3.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
  Write("a", bytes);
  const std::string name = Path("a");
  HostFile* file = HostOpenForReading(name.c_str(), name.size());
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(HostRemainingBytes(file), 700000);
  EXPECT_EQ(ReadThrough(file), bytes);
  EXPECT_EQ(HostRemainingBytes(file), 0);
  EXPECT_EQ(HostCloseFile(file), 0);
}

std::string Numbered(std::size_t n) {
  std::string bytes(n, 'a');
  // The i / 251 term shifts the pattern, so bytes 256 apart differ: offset 0 holds 0 and offset
  // 256 holds 1. Data delivered from such a wrong offset would show.
  for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<char>(i * 7 + i / 251);
  return bytes;
}

// Makes a single read call and shortens the text to what it delivered; the end of the file and an
// error both give an empty string.
std::string ReadInto(HostFile* file, std::size_t n) {
  std::string text(n, '\0');
  const std::ptrdiff_t got = HostReadFileInto(file, reinterpret_cast<unsigned char*>(text.data()), n);
  text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  return text;
}

TEST_F(HostFiles, BytesReadStraightInAndGivenBackComeAgainInOrder) {
  const std::string bytes = Numbered(700000);
  Write("a", bytes);
  const std::string name = Path("a");
  HostFile* file = HostOpenForReading(name.c_str(), name.size());
  ASSERT_NE(file, nullptr);
  EXPECT_TRUE(HostFileBufferIsEmpty(file));
  const std::string first = ReadInto(file, 300000);
  EXPECT_EQ(first, bytes.substr(0, 300000));
  EXPECT_EQ(HostRemainingBytes(file), 400000);
  // The last 100000 of the 300000 bytes go back, so 400000 + 100000 are left and reading resumes
  // at offset 200000.
  const auto* tail = reinterpret_cast<const unsigned char*>(first.data()) + 200000;
  EXPECT_EQ(HostUnreadFile(file, tail, 100000), 0);
  EXPECT_FALSE(HostFileBufferIsEmpty(file));
  EXPECT_EQ(HostRemainingBytes(file), 500000);
  EXPECT_EQ(ReadThrough(file), bytes.substr(200000));
  EXPECT_EQ(HostCloseFile(file), 0);
}

// Bytes given back come before the ones still waiting in the buffer, also
// when together they need more room than the buffer has; the position
// counts what was consumed less what came back.
TEST_F(HostFiles, BytesGivenBackComeBeforeTheOnesStillWaiting) {
  Write("a", "abcdef");
  const std::string name = Path("a");
  HostFile* file = HostOpenForReading(name.c_str(), name.size());
  ASSERT_NE(file, nullptr);
  const unsigned char* bytes = nullptr;
  ASSERT_EQ(HostPeekFile(file, bytes), 6);
  HostSkipFile(file, 4);
  EXPECT_EQ(HostFilePosition(file), 4);
  EXPECT_EQ(HostUnreadFile(file, reinterpret_cast<const unsigned char*>("XY"), 2), 0);
  EXPECT_EQ(HostFilePosition(file), 2);
  const std::string large(2 << 20, 'y');
  EXPECT_EQ(HostUnreadFile(file, reinterpret_cast<const unsigned char*>(large.data()), large.size()), 0);
  EXPECT_EQ(HostFilePosition(file), 2 - static_cast<int64_t>(large.size()));
  EXPECT_EQ(HostRemainingBytes(file), 4 + static_cast<int64_t>(large.size()));
  EXPECT_EQ(ReadThrough(file), large + "XYef");
  EXPECT_EQ(HostFilePosition(file), 6);
  EXPECT_EQ(HostCloseFile(file), 0);
}

TEST_F(HostFiles, AFileThatGrowsWhileReadDeliversItsNewBytes) {
  const std::string bytes = Numbered(100000);
  Write("a", bytes.substr(0, 60000));
  const std::string name = Path("a");
  HostFile* file = HostOpenForReading(name.c_str(), name.size());
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(ReadInto(file, 50000), bytes.substr(0, 50000));
  std::ofstream(dir_ / "a", std::ios::binary | std::ios::app) << bytes.substr(60000);
  // Only 10000 bytes were left when the file was opened, but 40000 were added since. One call must
  // deliver all 50000, so the size seen at opening cannot serve as the end.
  EXPECT_EQ(ReadInto(file, 200000), bytes.substr(50000));
  EXPECT_EQ(HostRemainingBytes(file), 0);
  EXPECT_EQ(ReadInto(file, 200000), "");
  EXPECT_EQ(HostCloseFile(file), 0);
}

TEST_F(HostFiles, AFileCutShortWhileReadEndsWhereItNowEnds) {
  Write("a", Numbered(100000));
  const std::string name = Path("a");
  HostFile* file = HostOpenForReading(name.c_str(), name.size());
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(ReadInto(file, 50000).size(), 50000u);
  // The file now ends at 20000, before the read position of 50000, so nothing more may come
  // although half of the original size was still unread.
  fs::resize_file(dir_ / "a", 20000);
  EXPECT_EQ(ReadInto(file, 50000), "");
  EXPECT_EQ(HostCloseFile(file), 0);
}

TEST_F(HostFiles, WritesOfAnySizeArriveInOrder) {
  const std::string name = Path("out");
  HostFile* file = HostCreateForWriting(name.c_str());
  ASSERT_NE(file, nullptr);
  const std::string small = "head\n";
  const std::string large(600000, 'z');
  // A small piece before and after a large one shows whether a large write overtakes bytes written
  // earlier or is overtaken by later ones.
  EXPECT_EQ(HostWriteFile(file, small.data(), small.size()), small.size());
  EXPECT_EQ(HostWriteFile(file, large.data(), large.size()), large.size());
  EXPECT_EQ(HostWriteFile(file, small.data(), small.size()), small.size());
  EXPECT_EQ(HostSyncFile(file), 0);
  EXPECT_EQ(HostCloseFile(file), 0);
  EXPECT_EQ(Read(name), small + large + small);
}

TEST_F(HostFiles, ATemporaryFileLiesInItsTargetsDirectory) {
  fs::create_directory(dir_ / "sub");
  const std::string target = Path("sub/a.txt");
  char written[HostNameSize];
  HostFile* file = HostCreateTemporary(target.c_str(), written);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(fs::path(written).parent_path(), dir_ / "sub");
  EXPECT_TRUE(fs::exists(written));
  EXPECT_EQ(HostCloseFile(file), 0);
}

TEST_F(HostFiles, ALinkResolvesToTheFileItLeadsTo) {
  Write("real", "x");
  fs::create_symlink("real", dir_ / "link");
  char resolved[HostNameSize];
  EXPECT_EQ(HostResolveLink(Path("link").c_str(), resolved), 1);
  EXPECT_EQ(fs::path(resolved), fs::canonical(dir_ / "real"));
  EXPECT_EQ(HostResolveLink(Path("real").c_str(), resolved), 0);
  fs::create_symlink("nowhere", dir_ / "dangling");
  EXPECT_EQ(HostResolveLink(Path("dangling").c_str(), resolved), 1);
  EXPECT_EQ(fs::path(resolved), dir_ / "nowhere");
}

// A link that leads nowhere names the file it would lead to, also through
// more links: a save through it creates that file.
TEST_F(HostFiles, LinksInARowLeadToTheMissingFile) {
  const std::string directory = dir_.string();
  ASSERT_EQ(symlink("b", (directory + "/a").c_str()), 0);
  ASSERT_EQ(symlink("sub/c", (directory + "/b").c_str()), 0);
  ASSERT_EQ(mkdir((directory + "/sub").c_str(), 0700), 0);
  ASSERT_EQ(symlink((directory + "/d").c_str(), (directory + "/sub/c").c_str()), 0);
  char resolved[HostNameSize];
  EXPECT_EQ(HostResolveLink((directory + "/a").c_str(), resolved), 1);
  EXPECT_EQ(std::string(resolved), directory + "/d");
  EXPECT_EQ(HostResolveLink((directory + "/sub/c").c_str(), resolved), 1);
  EXPECT_EQ(std::string(resolved), directory + "/d");
}

// Opening a file that only the user's own ordinary file may be: the open
// does not wait, but the descriptor it keeps reads as any file's does.
TEST_F(HostFiles, TheKeptDescriptorOfTheOwnFileReadsWithoutTheOpensNoWait) {
  const std::string name = Path("memory");
  Write("memory", "line\n");
  HostFile* file = nullptr;
  ASSERT_EQ(HostOpenOwnFile(name.c_str(), file), HostOwnFile::Opened);
  const int flags = fcntl(DescriptorOf(file), F_GETFL);
  EXPECT_GE(flags, 0);
  EXPECT_EQ(flags & O_NONBLOCK, 0);
  const unsigned char* bytes = nullptr;
  EXPECT_EQ(HostPeekFile(file, bytes), 5);
  HostCloseFile(file);
}

std::vector<std::string> Found;

void Collect(const char* sibling, const char* suffix) { Found.push_back(std::string(sibling) + "|" + suffix); }

// A temporary made beside a file whose last component is too long to take
// the temporary's ending whole has that component cut; what a later start
// looks for beside the file still finds it.
TEST_F(HostFiles, ATemporaryBesideALongNameIsFoundBesideItsTarget) {
  for (std::size_t length : {20u, 240u, 255u}) {
    SCOPED_TRACE(length);
    const std::string target = dir_.string() + "/" + std::string(length, 'n');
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
}

constexpr char Attribute[] = "user.vinkx.race";

std::string ValueOf(const std::string& path) {
  char value[8192];
  const ssize_t size = getxattr(path.c_str(), Attribute, value, sizeof value);
  return size < 0 ? std::string("(none)") : std::string(value, static_cast<std::size_t>(size));
}

// Carrying extended attributes over while another process changes one of
// them: the copy gets a value the attribute really had, or fails; it never
// takes bytes from beyond what was read.
TEST_F(HostFiles, AnAttributeValueThatGrowsMeanwhileIsNeverReadPastItsEnd) {
  const std::string from = Path("from");
  const std::string to = Path("to");
  Write("from", "");
  Write("to", "");
  if (setxattr(from.c_str(), Attribute, "", 0, 0) != 0) {
    GTEST_SKIP() << "this file system takes no user attributes";
  }
  const std::string grown(4000, 'g');
  std::atomic<bool> done{false};
  std::thread changer([&] {
    while (!done.load()) {
      setxattr(from.c_str(), Attribute, "", 0, 0);
      setxattr(from.c_str(), Attribute, grown.data(), grown.size(), 0);
    }
  });
  HostFile* file = HostOpenForReading(to.c_str(), to.size());
  ASSERT_NE(file, nullptr);
  int wrong = 0;
  for (int round = 0; round < 20000 && wrong == 0; ++round) {
    removexattr(to.c_str(), Attribute);
    if (HostCopyAttributes(from.c_str(), file) != 0) continue;
    const std::string copied = ValueOf(to);
    if (!copied.empty() && copied != grown) ++wrong;
  }
  done.store(true);
  changer.join();
  HostCloseFile(file);
  EXPECT_EQ(wrong, 0) << "a copy took bytes the attribute never held";
}

}  // namespace
