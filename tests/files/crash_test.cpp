// Saves killed at any moment: the program is killed with SIGKILL at many
// moments of a run that replaces a file of some megabytes, and after each kill
// the file under its name holds exactly its old bytes or exactly its new ones.
// Temporary files a killed run leaves beside it are allowed; a file under the
// name that holds anything else, or no file at all, is a fault. Two
// exceptions: a file with a second name takes the new text in place, so it
// may hold part of it once its old text is whole in a file beside it; and a
// new file is either not there at all or whole.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>

#include "support/program_start.h"
#include "support/scratch_directory.h"
#include "support/whole_files.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int KillsPerCase = 24;
constexpr int PageCount = 4;
constexpr int LinesPerPage = 25000;

// About 4 MB of numbered lines in pages ended by form feeds, some with "foo".
std::string PagedText(const char* word) {
  std::string text;
  for (int page = 0; page < PageCount; ++page) {
    for (int line = 0; line < LinesPerPage; ++line) {
      text += word;
      text += " line " + std::to_string(line) + " of page " + std::to_string(page);
      text += line % 10 == 0 ? " holds foo\n" : " holds nothing much\n";
    }
    if (page + 1 < PageCount) text += '\f';
  }
  return text;
}

// The same lines as one page, without form feeds.
std::string SinglePageText(const char* word) {
  std::string text = PagedText(word);
  std::erase(text, '\f');
  return text;
}

std::optional<std::string> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The texts are made when a case runs, not when the cases are listed, so
// that every start of the test program does not build them all.
using MakeText = std::string (*)();

struct CrashCase {
  const char* Name;
  const char* Keys;
  MakeText Old;             // f.txt before the run
  MakeText New;             // f.txt after a run that is not killed
  MakeText Other;           // new.txt, when not null
  bool BackupLinkLeftOver;  // f.bak is a hard link to f.txt before the run
  bool Linked = false;      // f.txt has a second name, link.txt
  bool NewFile = false;     // no f.txt before the run
};

struct CaseTexts {
  std::string Old;
  std::string New;
  std::string Other;
};

// Names the case in a failure message instead of dumping its bytes.
void PrintTo(const CrashCase& c, std::ostream* out) { *out << c.Name; }

class CrashTest : public testing::TestWithParam<CrashCase> {
 protected:
  // The files a run starts from.
  void Prepare(const CaseTexts& texts) {
    fs::remove(Target());
    fs::remove(directory_ / "link.txt");
    if (!GetParam().NewFile) ReplaceWholeFile(Target(), texts.Old);
    if (GetParam().Linked) fs::create_hard_link(Target(), directory_ / "link.txt");
    fs::remove(directory_ / "f.bak");
    if (GetParam().BackupLinkLeftOver) fs::create_hard_link(Target(), directory_ / "f.bak");
    if (!texts.Other.empty() && !fs::exists(directory_ / "new.txt"))
      ReplaceWholeFile(directory_ / "new.txt", texts.Other);
  }

  // Starts the program in the directory with the case's keys on its input.
  pid_t Start() const {
    int keys[2];
    if (pipe(keys) != 0) std::abort();
    const int nothing = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (nothing < 0) std::abort();
    const pid_t child = StartProgram({.Directory = directory_, .Input = keys[0], .Output = nothing, .Error = nothing});
    close(nothing);
    close(keys[0]);
    const std::string input = GetParam().Keys;
    const bool written = write(keys[1], input.data(), input.size()) == static_cast<ssize_t>(input.size());
    close(keys[1]);
    EXPECT_TRUE(written);
    return child;
  }

  static bool IsTemporary(const fs::path& path) {
    return path.filename().string().find(".vinkx-") != std::string::npos;
  }

  // Deletes what a killed run left beside the file: its temporary files.
  void RemoveLeftovers() const {
    for (const auto& entry : fs::directory_iterator(directory_)) {
      if (IsTemporary(entry.path())) fs::remove(entry.path());
    }
  }

  // The old text is whole in the backup or in a copy of the old text beside the file.
  bool OldTextIsBeside(const std::string& old) const {
    for (const auto& entry : fs::directory_iterator(directory_)) {
      const std::string name = entry.path().filename().string();
      const bool aside = name == "f.bak" || (IsTemporary(entry.path()) && name.find("-old-") != std::string::npos);
      if (aside && ReadFile(entry.path()) == old) return true;
    }
    return false;
  }

  fs::path Target() const { return directory_ / "f.txt"; }

  ScratchDirectory scratch_{"crash"};
  const fs::path directory_ = scratch_.Path();
};

TEST_P(CrashTest, TheNameHoldsTheOldOrTheNewTextAtEveryMoment) {
  const CrashCase& c = GetParam();
  const CaseTexts texts{c.Old(), c.New(), c.Other != nullptr ? c.Other() : ""};
  ASSERT_NE(texts.Old, texts.New);
  Prepare(texts);
  const auto started = Clock::now();
  const std::optional<int> finished = WaitForProgram(Start(), 60);
  ASSERT_TRUE(finished && WIFEXITED(*finished) && WEXITSTATUS(*finished) == 0) << "a run that is not killed fails";
  const auto whole = Clock::now() - started;
  ASSERT_TRUE(ReadFile(Target()) == texts.New) << "a run that is not killed does not save the new text";

  int oldSeen = 0, newSeen = 0;
  for (int kill = 0; kill < KillsPerCase; ++kill) {
    Prepare(texts);
    const pid_t child = Start();
    std::this_thread::sleep_until(Clock::now() + whole * (kill + 1) / KillsPerCase);
    ::kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    const std::optional<std::string> after = ReadFile(Target());
    if (c.NewFile && !after.has_value()) {
      oldSeen += 1;
      RemoveLeftovers();
      continue;
    }
    ASSERT_TRUE(after.has_value()) << "no file under the name after kill " << kill;
    ASSERT_TRUE(*after == texts.Old || *after == texts.New || (c.Linked && OldTextIsBeside(texts.Old)))
        << "after kill " << kill << " the name holds " << after->size() << " bytes, neither text";
    (*after == texts.New ? newSeen : oldSeen) += 1;
    RemoveLeftovers();
  }
  RecordProperty("KilledWithOldText", oldSeen);
  RecordProperty("KilledWithNewText", newSeen);
}

std::string PagesOfA() { return PagedText("a"); }
std::string FooBeforePagesOfA() { return "foo" + PagedText("a"); }
std::string PageOfA() { return SinglePageText("a"); }
std::string PageOfB() { return SinglePageText("b"); }

INSTANTIATE_TEST_SUITE_P(
    Saves, CrashTest,
    testing::Values(
        CrashCase{"ExitWithBackup", "EBf.txt\033Y\033Ifoo\033EX\033\033", PagesOfA, FooBeforePagesOfA, nullptr, false},
        CrashCase{"CloseWithBackup", "EBf.txt\033Y\033Ifoo\033EC\033\033", PagesOfA, FooBeforePagesOfA, nullptr, false},
        CrashCase{"ExitReadingAndWritingOneName", "ERf.txt\033EWf.txt\033Y\033Ifoo\033EX\033\033", PagesOfA,
                  FooBeforePagesOfA, nullptr, false},
        CrashCase{"ExitWithBackupAfterAnInterruptedSave", "EBf.txt\033Y\033Ifoo\033EX\033\033", PagesOfA,
                  FooBeforePagesOfA, nullptr, true},
        CrashCase{"RegisterOverAFile", "EQanew.txt\033E%af.txt\033\033", PageOfA, PageOfB, PageOfB, false},
        CrashCase{"WriteOverALinkedFile", "ERnew.txt\033EWf.txt\033Y\033EX\033\033", PageOfA, PageOfB, PageOfB, false,
                  true},
        CrashCase{"RegisterOverALinkedFile", "EQanew.txt\033E%af.txt\033\033", PageOfA, PageOfB, PageOfB, false, true},
        CrashCase{"WriteANewFile", "ERnew.txt\033EWf.txt\033Y\033EX\033\033", PageOfA, PageOfB, PageOfB, false, false,
                  true}),
    [](const testing::TestParamInfo<CrashCase>& param) { return std::string(param.param.Name); });

}  // namespace
