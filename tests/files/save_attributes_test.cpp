// What a replaced file keeps: the mode, owner, group, extended attributes
// and access-control list it has when the save happens, not those it had
// when it was opened; a file whose owner the new file cannot have keeps its
// own by taking the new text in place. And an older backup that this user
// could not remove refuses the open.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "support/case_table.h"
#include "support/other_users.h"
#include "support/scratch_directory.h"
#include "support/stepwise_run.h"
#include "support/whole_files.h"

namespace fs = std::filesystem;

namespace {

struct stat StatusOf(const fs::path& path) {
  struct stat s {};
  EXPECT_EQ(stat(path.c_str(), &s), 0) << path;
  return s;
}

std::string AttributeOf(const fs::path& path, const char* name) {
  char value[256];
  const ssize_t size = getxattr(path.c_str(), name, value, sizeof value);
  return size < 0 ? std::string("(none)") : std::string(value, static_cast<std::size_t>(size));
}

class SaveAttributesTest : public testing::Test {
 protected:
  void SetUp() override {
    WriteWholeFile(Target(), "old\n");
    fs::permissions(Target(), static_cast<fs::perms>(0644));
  }

  fs::path Target() const { return dir_ / "a.txt"; }

  // The file is opened and read, `change` runs, and the new text is saved.
  std::string EditWhile(const char* open, std::function<void()> change, std::function<void()> inChild = {}) const {
    return RunInSteps({.Directory = dir_.string(),
                       .First = std::string(open) + "Y\x1bInew\n\x1b\x1b",
                       .Change = std::move(change),
                       .Rest = "EX\x1b\x1b",
                       .InChild = std::move(inChild)});
  }

  ScratchDirectory scratch_{"attributes"};
  const fs::path dir_ = scratch_.Path();
};

TEST_F(SaveAttributesTest, AModeChangedWhileEditingIsKept) {
  EditWhile("EBa.txt\x1b", [&] { fs::permissions(Target(), static_cast<fs::perms>(0600)); });
  EXPECT_EQ(ReadWholeFile(Target()), "new\nold\n");
  EXPECT_EQ(StatusOf(Target()).st_mode & 07777, 0600u);
}

TEST_F(SaveAttributesTest, AnExtendedAttributeSetWhileEditingIsCarriedOver) {
  if (setxattr(Target().c_str(), "user.vinkx.probe", "1", 1, 0) != 0) {
    GTEST_SKIP() << "the file system of /tmp takes no user extended attributes";
  }
  EditWhile("EWa.txt\033ERa.txt\033", [&] { setxattr(Target().c_str(), "user.vinkx.note", "kept", 4, 0); });
  EXPECT_EQ(ReadWholeFile(Target()), "new\nold\n");
  EXPECT_EQ(AttributeOf(Target(), "user.vinkx.note"), "kept");
  EXPECT_EQ(AttributeOf(Target(), "user.vinkx.probe"), "1");
}

// An access-control list lives in an extended attribute of its own: the
// user nobody may read the file besides its owner, group and the rest.
TEST_F(SaveAttributesTest, AnAccessControlListIsCarriedOver) {
  struct Entry {
    uint16_t Tag, Permissions;
    uint32_t Id;
  };
  const uint32_t version = 2;
  const Entry entries[] = {
      {0x01, 6, 0xffffffff}, {0x02, 4, Nobody}, {0x04, 4, 0xffffffff}, {0x10, 4, 0xffffffff}, {0x20, 4, 0xffffffff}};
  std::string acl(reinterpret_cast<const char*>(&version), sizeof version);
  acl.append(reinterpret_cast<const char*>(entries), sizeof entries);
  if (setxattr(Target().c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) != 0) {
    GTEST_SKIP() << "the file system of /tmp takes no access-control lists";
  }
  const std::string before = AttributeOf(Target(), "system.posix_acl_access");
  EditWhile("EBa.txt\x1b", {});
  EXPECT_EQ(ReadWholeFile(Target()), "new\nold\n");
  EXPECT_EQ(AttributeOf(Target(), "system.posix_acl_access"), before);
}

TEST_F(SaveAttributesTest, AnOwnerAndGroupChangedWhileEditingAreKept) {
  if (geteuid() != 0) GTEST_SKIP() << "giving a file to another user needs root";
  EditWhile("EBa.txt\x1b", [&] { ASSERT_EQ(chown(Target().c_str(), Nobody, NoGroup), 0); });
  EXPECT_EQ(ReadWholeFile(Target()), "new\nold\n");
  EXPECT_EQ(StatusOf(Target()).st_uid, Nobody);
  EXPECT_EQ(StatusOf(Target()).st_gid, NoGroup);
}

// The user nobody saves a file of another user that nobody's group may
// write: the new file could not belong to that user, so the file takes the
// new text in place and keeps its owner, and the copy of its old text made
// before that goes again once the new text is in.
TEST_F(SaveAttributesTest, AnotherUsersGroupWritableFileKeepsItsOwner) {
  if (geteuid() != 0) GTEST_SKIP() << "running as another user needs root";
  ASSERT_EQ(chown(Target().c_str(), OtherUser, NoGroup), 0);
  fs::permissions(Target(), static_cast<fs::perms>(0664));
  fs::permissions(dir_, static_cast<fs::perms>(0777));
  const std::string typed = EditWhile("EWa.txt\033ERa.txt\033", {}, BecomeNobody);
  EXPECT_EQ(ReadWholeFile(Target()), "new\nold\n") << EncodeBytes(typed);
  EXPECT_EQ(StatusOf(Target()).st_uid, OtherUser);
  EXPECT_EQ(StatusOf(Target()).st_gid, NoGroup);
  EXPECT_EQ(StatusOf(Target()).st_mode & 07777, 0664u);
  EXPECT_EQ(NamesIn(dir_), (std::set<std::string>{"a.txt"}));
}

// In a directory that everyone may write but only owners delete from, an
// older backup of another user could not be replaced: EB says so at once.
TEST_F(SaveAttributesTest, AnotherUsersOlderBackupInAStickyDirectoryRefusesTheOpen) {
  if (geteuid() != 0) GTEST_SKIP() << "running as another user needs root";
  ASSERT_EQ(chown(Target().c_str(), Nobody, NoGroup), 0);
  WriteWholeFile(dir_ / "a.bak", "older\n");
  ASSERT_EQ(chown((dir_ / "a.bak").c_str(), OtherUser, NoGroup), 0);
  fs::permissions(dir_, static_cast<fs::perms>(01777));
  const std::string typed = EditWhile("EBa.txt\x1b", {}, BecomeNobody);
  EXPECT_NE(typed.find("?SYS   Operation not permitted\n?UFO   unable to open file a.txt for output\n"),
            std::string::npos)
      << EncodeBytes(typed);
  EXPECT_EQ(ReadWholeFile(Target()), "old\n");
  EXPECT_EQ(ReadWholeFile(dir_ / "a.bak"), "older\n");
}

}  // namespace
