// Replacing files through the real program: permission bits, symbolic links,
// hard links and the fatal close that keeps the new text; the fatal close or
// delete that keeps the buffer's changed text in a recovery file; and the
// backup-name rule.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <regex>
#include <set>

#include "faults/session.h"
#include "files/streams.h"
#include "support/case_table.h"
#include "support/scratch_directory.h"
#include "support/whole_files.h"

namespace fs = std::filesystem;

namespace {

unsigned ModeOf(const fs::path& path) {
  struct stat s {};
  EXPECT_EQ(lstat(path.c_str(), &s), 0);
  return s.st_mode & 07777;
}

// A scratch directory of its own for each test.
class ReplaceTest : public testing::Test {
 protected:
  RunResult Run(const std::string& keys, const std::vector<std::pair<std::string, std::string>>& env = {}) {
    return RunProgramIn(dir_.string(), keys, env, {}, 10);
  }

  ScratchDirectory scratch_{"replace"};
  const fs::path dir_ = scratch_.Path();
};

const char EditToNew[] = "EBa\033YHKInew\n\033EX\033\033";

TEST_F(ReplaceTest, AnEditedFileKeepsItsPermissionBits) {
  WriteWholeFile(dir_ / "a", "old\n");
  fs::permissions(dir_ / "a", static_cast<fs::perms>(0755));
  const RunResult result = Run(EditToNew);
  EXPECT_EQ(result.Status, 0);
  EXPECT_EQ(ReadWholeFile(dir_ / "a"), "new\n");
  EXPECT_EQ(ModeOf(dir_ / "a"), 0755u);
  EXPECT_EQ(ModeOf(dir_ / "a.bak"), 0755u);
}

TEST_F(ReplaceTest, ACopiedFileKeepsItsPermissionBits) {
  WriteWholeFile(dir_ / "a", "old\n");
  fs::permissions(dir_ / "a", static_cast<fs::perms>(0751));
  const RunResult result = Run(EditToNew, {{"VINKX_FAIL_FILE_CALL", "rename:2:EXDEV,link:1:EMLINK"}});
  EXPECT_EQ(result.Status, 0);
  EXPECT_EQ(ReadWholeFile(dir_ / "a"), "new\n");
  EXPECT_EQ(ReadWholeFile(dir_ / "a.bak"), "old\n");
  EXPECT_EQ(ModeOf(dir_ / "a"), 0751u);
  EXPECT_EQ(ModeOf(dir_ / "a.bak"), 0751u);
}

// The name of a temporary file beside `target` that holds the new text.
std::string NewText(const std::string& target) { return target + "\\.vinkx-\\d+-\\w{6}"; }

// The copy that stands in for a refused rename goes beside the target and is
// renamed over it: when the copy fails too, the old file is still whole under
// its name and the new text is kept where the message says.
TEST_F(ReplaceTest, ACopyForARefusedRenameThatFailsLeavesTheOldFileWhole) {
  WriteWholeFile(dir_ / "a", "old\n");
  const RunResult result = Run("^Uqnew\033E%qa\033\033", {{"VINKX_FAIL_FILE_CALL", "rename:1:EXDEV,write:2:ENOSPC"}});
  EXPECT_EQ(ReadWholeFile(dir_ / "a"), "old\n");
  std::smatch kept;
  ASSERT_TRUE(std::regex_search(result.Output, kept, std::regex("kept in (" + NewText("a") + ")"))) << result.Output;
  EXPECT_EQ(ReadWholeFile(dir_ / kept[1].str()), "new");
  EXPECT_EQ(result.Files.size(), 2u) << "the copy beside the target is left behind";
}

TEST_F(ReplaceTest, ANewFileGetsTheModeLessTheUmask) {
  const mode_t umask = ::umask(027);
  const RunResult result = Run("EWa\033Inew\033EC\033\033");
  ::umask(umask);
  EXPECT_EQ(result.Status, 0);
  EXPECT_EQ(ReadWholeFile(dir_ / "a"), "new");
  EXPECT_EQ(ModeOf(dir_ / "a"), 0640u);
}

TEST_F(ReplaceTest, ASymbolicLinkStaysALinkToTheReplacedFile) {
  fs::create_directory(dir_ / "real");
  WriteWholeFile(dir_ / "real" / "b.txt", "old\n");
  fs::create_symlink("real/b.txt", dir_ / "a");
  const RunResult result = Run(EditToNew);
  EXPECT_EQ(result.Status, 0);
  EXPECT_TRUE(fs::is_symlink(dir_ / "a"));
  EXPECT_EQ(fs::read_symlink(dir_ / "a"), "real/b.txt");
  EXPECT_EQ(ReadWholeFile(dir_ / "real" / "b.txt"), "new\n");
  EXPECT_EQ(ReadWholeFile(dir_ / "real" / "b.bak"), "old\n");
  EXPECT_FALSE(fs::exists(dir_ / "a.bak"));
}

TEST_F(ReplaceTest, ASymbolicLinkThatLeadsNowhereGetsTheFileItNames) {
  fs::create_directory(dir_ / "real");
  fs::create_symlink("real/b.txt", dir_ / "a");
  const RunResult result = Run("EWa\033Inew\033EC\033\033");
  EXPECT_EQ(result.Status, 0);
  EXPECT_TRUE(fs::is_symlink(dir_ / "a"));
  EXPECT_EQ(ReadWholeFile(dir_ / "real" / "b.txt"), "new");
}

TEST_F(ReplaceTest, AFileWithTwoLinksKeepsBothAndTheBackupIsACopy) {
  WriteWholeFile(dir_ / "a", "old\n");
  fs::create_hard_link(dir_ / "a", dir_ / "other");
  const RunResult result = Run(EditToNew);
  EXPECT_EQ(result.Status, 0);
  EXPECT_EQ(ReadWholeFile(dir_ / "a"), "new\n");
  EXPECT_EQ(ReadWholeFile(dir_ / "other"), "new\n");
  EXPECT_EQ(fs::hard_link_count(dir_ / "a"), 2u);
  EXPECT_TRUE(fs::equivalent(dir_ / "a", dir_ / "other"));
  EXPECT_EQ(ReadWholeFile(dir_ / "a.bak"), "old\n");
  EXPECT_EQ(fs::hard_link_count(dir_ / "a.bak"), 1u);
}

// EW over a file with a second name, killed at a write: while the file is
// rewritten in place (from the sixth write on here) its old text is whole in
// the copy beside it.
TEST_F(ReplaceTest, AKilledSaveOverALinkedFileLeavesTheOldTextBesideIt) {
  std::string old, text;
  for (int i = 0; i < 400000; ++i) old += "OLD\n";
  for (int i = 0; i < 700000; ++i) text += "NEW\n";
  for (const char* kill : {"write:4:KILL", "write:6:KILL"}) {
    SCOPED_TRACE(kill);
    for (const auto& entry : fs::directory_iterator(dir_)) fs::remove(entry.path());
    WriteWholeFile(dir_ / "a.txt", old);
    fs::create_hard_link(dir_ / "a.txt", dir_ / "b.txt");
    WriteWholeFile(dir_ / "src.txt", text);
    const RunResult result = Run("ERsrc.txt\033EWa.txt\033Y\033\033EX\033\033", {{"VINKX_FAIL_FILE_CALL", kill}});
    EXPECT_EQ(result.Status, -1);
    bool oldBeside = result.Files.at("a.txt") == old;
    for (const auto& [name, bytes] : result.Files) {
      oldBeside = oldBeside || (std::regex_match(name, std::regex("a\\.txt\\.vinkx-\\d+-old-\\w{6}")) && bytes == old);
    }
    EXPECT_TRUE(oldBeside) << "the old text is nowhere";
    EXPECT_TRUE(fs::equivalent(dir_ / "a.txt", dir_ / "b.txt"));
  }
}

// The backup cannot be made: the save fails and the editor goes on, the old
// file is untouched and the new text is kept in the temporary file that the
// message names.
TEST_F(ReplaceTest, AFailedBackupFailsTheSaveAndNamesTheNewText) {
  WriteWholeFile(dir_ / "a", "old\n");
  const RunResult result =
      Run(std::string(EditToNew) + "Z=\x1b\x1b", {{"VINKX_FAIL_FILE_CALL", "link:1:EMLINK,mkstemp:2:EACCES"}});
  std::smatch kept;
  const std::regex message(
      "\\?SYS   Permission denied\n\\?UCO   unable to close output file\n"
      "% The new text is kept in (" +
      NewText("a") + ")\n\\*Z=\\$\\$\n0\n\\*$");
  ASSERT_TRUE(std::regex_search(result.Output, kept, message)) << EncodeBytes(result.Output);
  EXPECT_EQ(ReadWholeFile(dir_ / "a"), "old\n");
  EXPECT_EQ(ReadWholeFile(dir_ / kept[1].str()), "new\n");
  EXPECT_EQ(NamesIn(dir_), (std::set<std::string>{"a", kept[1].str()}));
}

// The close of the input fails while an output is open: what was written is
// kept and named, since nothing the user wrote is deleted on a fatal path.
TEST_F(ReplaceTest, AFailedInputCloseKeepsTheUnfinishedOutput) {
  WriteWholeFile(dir_ / "a", "old\n");
  const RunResult result = Run(EditToNew, {{"VINKX_FAIL_FILE_CALL", "close:1:EIO"}});
  EXPECT_EQ(result.Status, 1);
  std::smatch kept;
  const std::regex message("\\?UCI   unable to close input file\n% The new text is kept in (" + NewText("a") + ")\n$");
  ASSERT_TRUE(std::regex_search(result.Output, kept, message)) << EncodeBytes(result.Output);
  EXPECT_EQ(ReadWholeFile(dir_ / "a"), "old\n");
  EXPECT_EQ(ReadWholeFile(dir_ / kept[1].str()), "new\n");
}

// A new file is written beside its name too: the message of a failed delete
// of discarded output names that file, which stays, and the buffer's changed
// text is kept in a recovery file.
TEST_F(ReplaceTest, AFailedDeleteOfDiscardedOutputIsUCDAndEndsTheProgram) {
  const RunResult result = Run("EWa\x1bIabc\x1bPWEK\x1b\x1b", {{"VINKX_FAIL_FILE_CALL", "unlink:1:EIO"}});
  EXPECT_EQ(result.Status, 1);
  std::smatch kept;
  const std::regex message("\\?SYS   Input/output error\n\\?UCD   unable to close and delete output file (" +
                           NewText("a") + ")\n$");
  ASSERT_TRUE(std::regex_search(result.Output, kept, message)) << EncodeBytes(result.Output);
  EXPECT_EQ(NamesIn(dir_), (std::set<std::string>{kept[1].str(), "vinkx.save"}));
}

// A new output whose close fails keeps its text in the file that the message
// names, and the editor goes on.
TEST_F(ReplaceTest, AFailedCloseOfANewOutputKeepsItsTextAndTheEditorGoesOn) {
  const RunResult result = Run("EWa\033Inew\033EC\033\033Z=\033\033", {{"VINKX_FAIL_FILE_CALL", "close:1:EIO"}});
  std::smatch kept;
  const std::regex message(
      "\\?SYS   Input/output error\n\\?UCO   unable to close output file\n"
      "% The new text is kept in (" +
      NewText("a") + ")\n\\*Z=\\$\\$\n0\n");
  ASSERT_TRUE(std::regex_search(result.Output, kept, message)) << EncodeBytes(result.Output);
  EXPECT_EQ(ReadWholeFile(dir_ / kept[1].str()), "new");
  EXPECT_EQ(NamesIn(dir_), (std::set<std::string>{kept[1].str()}));
}

// A close or a delete that fails so badly that the editor ends keeps the
// changed text of the buffer in a recovery file it names, as a hang-up does,
// instead of ending with that text gone.
struct FatalEnd {
  const char* Name;
  const char* Description;
  const char* Failure;
  const char* Keys;
  const char* Message;
};

void PrintTo(const FatalEnd& f, std::ostream* out) { *out << f.Description; }

class FatalEndKeepsBuffer : public testing::TestWithParam<FatalEnd> {};

TEST_P(FatalEndKeepsBuffer, TheChangedTextIsInTheFileItNames) {
  const sweep::Session session = {
      .Files = {{"in.txt", {"old\n", 0644}}}, .Steps = {{GetParam().Keys}}, .Probe = "Z=\033\033"};
  const sweep::SessionRun run = sweep::RunSession(session, {{"VINKX_FAIL_FILE_CALL", GetParam().Failure}});
  ASSERT_EQ(run.Status, 1) << run.Output;
  EXPECT_NE(run.Output.find(GetParam().Message), std::string::npos) << run.Output;
  const std::string lead = "% The text of the buffer is kept in ";
  const std::size_t at = run.Error.find(lead);
  ASSERT_NE(at, std::string::npos) << "no recovery file named on standard error: " << run.Error;
  const std::size_t start = at + lead.size();
  const std::string name = run.Error.substr(start, run.Error.find("\r\n", start) - start);
  const auto kept = run.Files.find(name);
  ASSERT_NE(kept, run.Files.end()) << "no file " << name;
  EXPECT_EQ(kept->second.Bytes, "old\nnew text\n");
}

const FatalEnd FatalEnds[] = {
    {"FailedDeleteOfDiscardedOutput", "a failed delete of discarded output", "unlink:1:EACCES",
     "ERin.txt\033EWout.txt\033YZJInew text\n\033EK\033\033", "?UCD   "},
    {"FailedCloseOfReplacedInput", "a failed close of the input another ER replaces", "close:1:EIO",
     "ERin.txt\033YZJInew text\n\033ERin.txt\033\033", "?UCI   "},
};

INSTANTIATE_TEST_SUITE_P(Ends, FatalEndKeepsBuffer, testing::ValuesIn(FatalEnds),
                         [](const testing::TestParamInfo<FatalEnd>& param) { return std::string(param.param.Name); });

struct BackupNameCase {
  const char* Name;
  const char* Target;
  const char* Backup;
};

void PrintTo(const BackupNameCase& c, std::ostream* out) { *out << c.Target; }

class BackupNameTest : public testing::TestWithParam<BackupNameCase> {};

TEST_P(BackupNameTest, CutsAtTheLastPeriodOfTheLastComponent) {
  char backup[BackupNameSize];
  FormBackupName(GetParam().Target, backup);
  EXPECT_STREQ(backup, GetParam().Backup);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Names, BackupNameTest,
                         testing::Values(BackupNameCase{"OneType", "a.txt", "a.bak"},
                                         BackupNameCase{"TwoTypes", "a.tar.gz", "a.tar.bak"},
                                         BackupNameCase{"PeriodInTheDirectory", "dir.x/name", "dir.x/name.bak"},
                                         BackupNameCase{"BackslashIsNoSeparator", "dir.x\\name", "dir.x\\name.bak"},
                                         BackupNameCase{"NoType", "name", "name.bak"},
                                         BackupNameCase{"LeadingPeriod", ".profile", ".bak"},
                                         BackupNameCase{"TrailingPeriod", "a.", "a.bak"},
                                         BackupNameCase{"AbsolutePath", "/d/a.b.c", "/d/a.b.bak"}),
                         [](const testing::TestParamInfo<BackupNameCase>& param) { return std::string(param.param.Name); });
// clang-format on

}  // namespace
