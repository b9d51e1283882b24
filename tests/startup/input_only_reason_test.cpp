// Why a file to edit is opened for input only, with real permissions: the
// user nobody edits a.txt in a directory whose owner, mode and files each
// case sets. The warning names the one thing that keeps the save from
// happening; a file the save can reach is edited without a warning.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "support/case_table.h"
#include "support/other_users.h"
#include "support/scratch_directory.h"
#include "support/stepwise_run.h"
#include "support/whole_files.h"

namespace fs = std::filesystem;

namespace {

constexpr uid_t Root = 0;

constexpr char Warning[] = "%Can't write to file -- opening for input only";

struct ReasonCase {
  const char* Name;
  unsigned DirectoryMode;
  uid_t FileOwner;
  unsigned FileMode;
  bool OldBackup;      // an a.bak of the other user is there
  const char* Reason;  // nullptr: the file is edited and saved
};

const ReasonCase Cases[] = {
    {"a file the user may not write", 0777, Nobody, 0444, false, " (the file is read-only)"},
    {"a directory the user may not write", 0555, Nobody, 0644, false,
     " (its directory can't be written: saving makes a new file there)"},
    {"a directory the user may not write, with an old backup", 0555, Nobody, 0644, true,
     " (its directory can't be written: saving makes a new file there)"},
    {"another user's old backup in a sticky directory", 01777, Nobody, 0644, true,
     " (its old backup can't be replaced: Operation not permitted)"},
    {"another user's writable file in a sticky directory", 01777, OtherUser, 0666, false, nullptr},
};

void Own(const fs::path& path, uid_t owner) {
  ASSERT_EQ(chown(path.c_str(), owner, NoGroup), 0) << path << ": " << std::strerror(errno);
}

void RunCase(const ReasonCase& c) {
  SCOPED_TRACE(c.Name);
  ScratchDirectory scratch{"reason"};
  const fs::path dir = scratch.Path();
  WriteWholeFile(dir / "a.txt", "old\n");
  Own(dir / "a.txt", c.FileOwner);
  fs::permissions(dir / "a.txt", static_cast<fs::perms>(c.FileMode));
  if (c.OldBackup) {
    WriteWholeFile(dir / "a.bak", "older\n");
    Own(dir / "a.bak", OtherUser);
  }
  Own(dir, Root);
  fs::permissions(dir, static_cast<fs::perms>(c.DirectoryMode));
  const std::string typed = RunInSteps({.Directory = dir.string(),
                                        .First = "",
                                        .Change = {},
                                        .Rest = "HT\033Inew\n\033EX\033\033",
                                        .InChild = BecomeNobody,
                                        .Arguments = {"vink", "/NOMEMORY", "a.txt"}});
  fs::permissions(dir, static_cast<fs::perms>(0700));
  if (c.Reason != nullptr) {
    EXPECT_EQ(typed.rfind(std::string(Warning) + c.Reason + "\n*HT$", 0), 0u) << EncodeBytes(typed);
    EXPECT_EQ(ReadWholeFile(dir / "a.txt"), "old\n");
  } else {
    EXPECT_EQ(typed.find(Warning), std::string::npos) << EncodeBytes(typed);
    EXPECT_EQ(ReadWholeFile(dir / "a.txt"), "new\nold\n");
  }
}

TEST(InputOnlyReason, NamesWhatKeepsTheSaveFromHappening) {
  if (geteuid() != 0) GTEST_SKIP() << "running as another user needs root";
  for (const ReasonCase& c : Cases) RunCase(c);
}

}  // namespace
