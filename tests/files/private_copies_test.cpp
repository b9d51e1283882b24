// Copies of a private file's text are never open to others while they are
// made: another user who opens every name in the file's directory as fast as
// it can, during many saves that copy the text (a backup of a file with two
// links, a backup where no link can be made, a copy in place), opens none.
#include <gtest/gtest.h>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/case_table.h"
#include "support/other_users.h"
#include "support/scratch_directory.h"
#include "support/whole_files.h"

namespace fs = std::filesystem;

namespace {

// Opens the backup's name and every name in the directory, over and over,
// until the end of `stop` is reached; exits 1 when any open succeeded.
[[noreturn]] void SpinAsNobody(const fs::path& dir, int stop) {
  if (setgid(NoGroup) != 0 || setuid(Nobody) != 0) _exit(2);
  const std::string backup = (dir / "a.bak").string();
  char byte = 0;
  for (unsigned round = 0;; ++round) {
    if (read(stop, &byte, 1) == 0) _exit(0);
    int opened = open(backup.c_str(), O_RDONLY | O_NONBLOCK);
    if (opened < 0 && round % 16 == 0) {
      DIR* entries = opendir(dir.c_str());
      if (entries == nullptr) _exit(3);
      while (const dirent* entry = readdir(entries)) {
        if (entry->d_name[0] == '.') continue;
        opened = openat(dirfd(entries), entry->d_name, O_RDONLY | O_NONBLOCK);
        if (opened >= 0) break;
      }
      closedir(entries);
    }
    if (opened >= 0) _exit(1);
  }
}

struct Saving {
  const char* Name;
  bool SecondLink;
  const char* Keys;
  std::vector<std::pair<std::string, std::string>> Environment;
};

void PrintTo(const Saving& s, std::ostream* out) { *out << s.Name; }

const Saving Savings[] = {
    {"ABackupOfAFileWithTwoLinks", true, "EBa\033YHKIs\033EX\033\033", {}},
    {"ABackupWhereNoLinkCanBeMade", false, "EBa\033YHKIs\033EX\033\033", {{"VINKX_FAIL_FILE_CALL", "link:1:EMLINK"}}},
    {"ACopyInPlaceWithoutABackup", true, "ERa\033EWa\033YHKIs\033EX\033\033", {}},
};

class PrivateCopies : public testing::TestWithParam<Saving> {};

TEST_P(PrivateCopies, AreNeverOpenedByAnotherUser) {
  if (geteuid() != 0) GTEST_SKIP() << "a reader of another user needs root";
  const ScratchDirectory scratch("private");
  const fs::path& dir = scratch.Path();
  fs::permissions(dir, static_cast<fs::perms>(0755));
  const std::string secret(256 * 1024, 's');
  WriteWholeFile(dir / "a", secret);
  fs::permissions(dir / "a", static_cast<fs::perms>(0600));
  if (GetParam().SecondLink) fs::create_hard_link(dir / "a", dir / "second");
  const mode_t mask = umask(000);
  int stop[2];
  ASSERT_EQ(pipe2(stop, O_NONBLOCK), 0);
  const pid_t reader = fork();
  ASSERT_GE(reader, 0);
  if (reader == 0) {
    close(stop[1]);
    SpinAsNobody(dir, stop[0]);
  }
  close(stop[0]);
  for (int save = 0; save < 40; ++save) {
    WriteWholeFile(dir / "a", secret);
    const RunResult result = RunProgramIn(dir.string(), GetParam().Keys, GetParam().Environment, {}, 10);
    ASSERT_EQ(result.Status, 0) << EncodeBytes(result.Output);
  }
  close(stop[1]);
  int status = 0;
  ASSERT_EQ(waitpid(reader, &status, 0), reader);
  umask(mask);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "another user opened a copy of the private text";
  EXPECT_TRUE(ReadWholeFile(dir / "a") == "s") << "the last save wrote the new text";
}

INSTANTIATE_TEST_SUITE_P(Savings, PrivateCopies, testing::ValuesIn(Savings),
                         [](const testing::TestParamInfo<Saving>& param) { return std::string(param.param.Name); });

}  // namespace
