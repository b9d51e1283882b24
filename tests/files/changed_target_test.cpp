// Saves whose target or directory changes while the file is open: the file
// deleted, replaced by a directory, or its directory renamed or removed, and
// a new file's name taken by another file meanwhile. The save fails, the
// editor goes on, and the new text is in the file the message names: beside
// the target while its directory is there, else in the current directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "support/case_table.h"
#include "support/scratch_directory.h"
#include "support/stepwise_run.h"
#include "support/whole_files.h"

namespace fs = std::filesystem;

namespace {

struct ChangeCase {
  const char* Name;
  const char* Target;  // the name opened, relative to the directory of the run; not replaced
  const char* Open;    // the keys before the change
  void (*Change)(const fs::path& directory);
  const char* KeptIn;  // where the kept file lies, relative to the directory
};

void PrintTo(const ChangeCase& c, std::ostream* out) { *out << c.Name; }

void DeleteTarget(const fs::path& d) { fs::remove(d / "a.txt"); }
void TargetBecomesADirectory(const fs::path& d) {
  fs::remove(d / "a.txt");
  fs::create_directory(d / "a.txt");
}
void RenameDirectory(const fs::path& d) { fs::rename(d / "sub", d / "moved"); }
void RemoveDirectory(const fs::path& d) { fs::remove_all(d / "sub"); }
void TakeNewName(const fs::path& d) { WriteWholeFile(d / "n.txt", "other\n"); }

class ChangedTargetTest : public testing::TestWithParam<ChangeCase> {
 protected:
  void SetUp() override {
    fs::create_directory(dir_ / "sub");
    WriteWholeFile(dir_ / "a.txt", "old\n");
    WriteWholeFile(dir_ / "sub" / "a.txt", "old\n");
  }
  ScratchDirectory scratch_{"changed"};
  const fs::path dir_ = scratch_.Path();
};

TEST_P(ChangedTargetTest, TheSaveFailsAndTheTextIsKeptInTheNamedFile) {
  const ChangeCase& c = GetParam();
  const std::string typed = RunInSteps({.Directory = dir_.string(),
                                        .First = std::string(c.Open) + "Inew\n\x1b\x1b",
                                        .Change = [&] { c.Change(dir_); },
                                        .Rest = "EX\x1b\x1bZ=\x1b\x1b"});
  std::smatch kept;
  const std::regex message(
      "\\?UCO   unable to close output file\n% The new text is kept in ([^\n]+\\.vinkx-\\d+-\\w{6})\n"
      "\\*Z=\\$\\$\n0\n");
  ASSERT_TRUE(std::regex_search(typed, kept, message)) << EncodeBytes(typed);
  const fs::path keptFile = dir_ / kept[1].str();
  EXPECT_EQ(keptFile.parent_path(), (dir_ / c.KeptIn).parent_path());
  EXPECT_TRUE(fs::path(kept[1].str()).filename().string().starts_with(fs::path(c.KeptIn).filename().string()));
  EXPECT_TRUE(ReadWholeFile(keptFile).starts_with("new\n")) << ReadWholeFile(keptFile);
  EXPECT_FALSE(ReadWholeFile(dir_ / c.Target).starts_with("new")) << "what now has the name was replaced";
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ChangedTargetTest,
    testing::Values(ChangeCase{"TargetDeleted", "a.txt", "EBa.txt\x1bY", DeleteTarget, "a.txt"},
                    ChangeCase{"TargetNowADirectory", "a.txt", "EBa.txt\x1bY", TargetBecomesADirectory, "a.txt"},
                    ChangeCase{"DirectoryRenamed", "sub/a.txt", "EWsub/a.txt\x1b", RenameDirectory, "a.txt"},
                    ChangeCase{"DirectoryRemoved", "sub/a.txt", "EWsub/a.txt\x1b", RemoveDirectory, "a.txt"},
                    ChangeCase{"NewNameTaken", "n.txt", "EWn.txt\x1b", TakeNewName, "n.txt"}),
    [](const testing::TestParamInfo<ChangeCase>& param) { return std::string(param.param.Name); });

}  // namespace
