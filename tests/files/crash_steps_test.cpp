// Saves killed at every step: the file-call switch kills the program with
// SIGKILL just before its n-th call of a kind, for every call of every kind
// that a save makes (each write of the new text, the syncs, the temporary
// file, its mode and owner, the backup link, the rename, the deletes), and
// after each kill the file under its name holds exactly its old bytes or
// exactly its new ones; once it holds anything but its old bytes, a save with
// a backup has all of them in the backup. A file with a second name is the
// one exception: it keeps its links by taking the new text in place once its
// old text is durable beside it (in the backup, or in a copy of its own), so
// while that copy runs the name may hold part of the new text. A new file is
// either not there or whole. Reads are left out: before the save begins the old file is all there
// is. The timed kills of crash_test.cpp reach the moments between the calls.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>

#include "support/case_table.h"
#include "support/file_call_counts.h"
#include "support/scratch_directory.h"
#include "support/whole_files.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* SaveCalls[] = {"open",  "write", "close",  "fsync",  "mkstemp", "chmod",
                                     "chown", "link",  "rename", "unlink", "stat"};

// About 1.5 MB of numbered lines in three pages, so that each page goes out
// in several writes.
std::string PagedText(const char* word) {
  std::ostringstream text;
  for (int page = 0; page < 3; ++page) {
    for (int line = 0; line < 20000; ++line) text << word << " line " << line << " of page " << page << " and more\n";
    if (page < 2) text << '\f';
  }
  return text.str();
}

std::string SinglePage(const char* word) {
  std::string text = PagedText(word);
  std::erase(text, '\f');
  return text;
}

struct StepCase {
  const char* Name;
  const char* Keys;
  bool Register;  // new.txt's text goes to f.txt, instead of an edit of f.txt
  bool Linked;    // f.txt has a second name, link.txt
  bool New;       // no f.txt before the run
};

// The old text is whole in a file beside f.txt: the backup, or the copy a
// save without one makes before it writes a file in place.
bool OldTextIsSafe(const RunResult& run, const std::string& old) {
  for (const auto& [name, bytes] : run.Files) {
    const bool aside = name == "f.bak" || (name.starts_with("f.txt.vinkx-") && name.find("-old-") != std::string::npos);
    if (aside && bytes == old) return true;
  }
  return false;
}

void PrintTo(const StepCase& c, std::ostream* out) { *out << c.Name; }

class CrashStepTest : public testing::TestWithParam<StepCase> {
 protected:
  void SetUp() override {
    old_ = GetParam().Register ? SinglePage("a") : PagedText("a");
    new_ = GetParam().Register ? SinglePage("b") : "foo" + PagedText("a");
  }

  // The directory as a run starts from it: f.txt with its old text, and
  // nothing else but what the case names.
  void Prepare() const {
    for (const auto& entry : fs::directory_iterator(directory_)) fs::remove(entry.path());
    if (!GetParam().New) WriteWholeFile(directory_ / "f.txt", old_);
    if (GetParam().Register) WriteWholeFile(directory_ / "new.txt", new_);
    if (GetParam().Linked) fs::create_hard_link(directory_ / "f.txt", directory_ / "link.txt");
  }

  RunResult Run(const std::vector<std::pair<std::string, std::string>>& environment) const {
    return RunProgramIn(directory_.string(), GetParam().Keys, environment, {}, 60);
  }

  ScratchDirectory scratch_{"steps"};
  const fs::path directory_ = scratch_.Path();
  std::string old_;
  std::string new_;
};

TEST_P(CrashStepTest, TheNameHoldsTheOldOrTheNewTextAfterAKillAtEveryCall) {
  Prepare();
  const std::string countFile = directory_.string() + ".counts";
  const RunResult unkilled = Run({{"VINKX_COUNT_FILE_CALLS", countFile}});
  const std::string counts = ReadWholeFile(countFile);
  fs::remove(countFile);
  ASSERT_EQ(unkilled.Status, 0);
  ASSERT_TRUE(ReadWholeFile(directory_ / "f.txt") == new_) << "a run that is not killed does not save the new text";
  int kills = 0;
  for (const char* kind : SaveCalls) {
    for (long n = 1; n <= CallsOf(counts, kind); ++n) {
      const std::string entry = std::string(kind) + ":" + std::to_string(n) + ":KILL";
      SCOPED_TRACE(entry);
      Prepare();
      const RunResult run = Run({{"VINKX_FAIL_FILE_CALL", entry}});
      ASSERT_FALSE(run.TimedOut);
      ASSERT_EQ(run.Status, -1) << "the program was not killed at " << entry;
      const auto target = run.Files.find("f.txt");
      kills += 1;
      if (GetParam().New) {
        ASSERT_TRUE(target == run.Files.end() || target->second == new_)
            << "the new name holds " << target->second.size() << " bytes, not the whole text";
        continue;
      }
      ASSERT_NE(target, run.Files.end()) << "no file under the name";
      const auto backup = run.Files.find("f.bak");
      const bool backupSafe = backup != run.Files.end() && backup->second == old_;
      const bool hasBackup = std::string_view(GetParam().Keys).starts_with("EB");
      if (hasBackup && target->second != old_) {
        ASSERT_TRUE(backupSafe) << "the old text is in no backup";
      }
      const bool whole = target->second == old_ || target->second == new_;
      ASSERT_TRUE(whole || (GetParam().Linked && OldTextIsSafe(run, old_)))
          << "the name holds " << target->second.size() << " bytes, neither text, and the old text is nowhere";
    }
  }
  RecordProperty("Kills", kills);
}

INSTANTIATE_TEST_SUITE_P(
    Saves, CrashStepTest,
    testing::Values(
        StepCase{"ExitWithBackup", "EBf.txt\033Y\033Ifoo\033EX\033\033", false, false, false},
        StepCase{"CloseWithBackup", "EBf.txt\033Y\033Ifoo\033EC\033\033", false, false, false},
        StepCase{"ExitReadingAndWritingOneName", "ERf.txt\033EWf.txt\033Y\033Ifoo\033EX\033\033", false, false, false},
        StepCase{"RegisterOverAFile", "EQanew.txt\033E%af.txt\033\033", true, false, false},
        StepCase{"ExitWithBackupOfALinkedFile", "EBf.txt\033Y\033Ifoo\033EX\033\033", false, true, false},
        StepCase{"ExitWritingOverALinkedFile", "ERnew.txt\033EWf.txt\033Y\033EX\033\033", true, true, false},
        StepCase{"RegisterOverALinkedFile", "EQanew.txt\033E%af.txt\033\033", true, true, false},
        StepCase{"ExitWritingANewFile", "ERnew.txt\033EWf.txt\033Y\033EX\033\033", true, false, true},
        StepCase{"RegisterToANewFile", "EQanew.txt\033E%af.txt\033\033", true, false, true}),
    [](const testing::TestParamInfo<StepCase>& param) { return std::string(param.param.Name); });

}  // namespace
