// Another program changes a file while the editor has it open: this test
// process truncates, rewrites or appends to it between the command strings of
// a running editor, or runs a second editor on the same file. Reading on from
// the changed file and replacing it are each refused once, with a word that
// names the file and the file that holds the text written so far; nothing is
// replaced then, and the same command given again goes on, keeping the other
// version as the backup.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>

#include "host/child_process.h"
#include "support/scratch_directory.h"
#include "support/whole_files.h"

namespace {

namespace fs = std::filesystem;
using host_test::ChildProcess;
using host_test::ExitedWith;
using host_test::Keyboard;

// The editor with its keys on a pipe, run in `directory`.
class Editor {
 public:
  explicit Editor(const fs::path& directory)
      : child_(Keyboard::Pipe, [directory] { BecomeProgram({.Directory = directory}); }) {}

  // Types a command string and returns what it typed before the next prompt.
  std::string Run(const std::string& keys) {
    const std::size_t from = child_.Out().size();
    EXPECT_TRUE(child_.Type(keys));
    EXPECT_TRUE(child_.WaitForOutput("$$", from)) << child_.Out();
    const std::size_t echoEnd = child_.Out().find("$$", from) + 2;
    EXPECT_TRUE(child_.WaitForOutput("*", echoEnd)) << child_.Out();
    return child_.Out().substr(echoEnd, child_.Out().find('*', echoEnd) - echoEnd);
  }

  // Types the last command string, ends the keys and waits for the end.
  std::optional<int> Leave(const std::string& keys) {
    EXPECT_TRUE(child_.Type(keys));
    child_.CloseKeyboard();
    return child_.WaitForExit();
  }

 private:
  ChildProcess child_;
};

// The program ended by itself, not by a signal or a hang; the status after a
// command string that stopped on an error is not what these tests look at.
bool Ended(const std::optional<int>& status) { return status && WIFEXITED(*status); }

class ChangedFiles : public testing::Test {
 protected:
  void Write(const char* name, const std::string& bytes) const { WriteWholeFile(directory_ / name, bytes); }

  // Another program's new version under the name: written beside it and
  // renamed over it, so that the name leads to another file.
  void Replace(const char* name, const std::string& bytes) const { ReplaceWholeFile(directory_ / name, bytes); }

  void Append(const char* name, const std::string& bytes) const {
    std::ofstream(directory_ / name, std::ios::binary | std::ios::app) << bytes;
  }

  std::string Read(const std::string& name) const { return ReadWholeFile(directory_ / name); }

  std::size_t FileCount() const { return NamesIn(directory_).size(); }

  // The name that follows `lead` in the output, up to the line's end.
  static std::string NameAfter(const std::string& output, const std::string& lead) {
    const std::size_t at = output.find(lead);
    if (at == std::string::npos) return "";
    const std::size_t start = at + lead.size();
    return output.substr(start, output.find_first_of("\n", start) - start);
  }

  ScratchDirectory scratch_{"changed"};
  const fs::path directory_ = scratch_.Path();
};

// The second page is larger than the stream's buffer, so reading it goes
// back to the file after the truncation.
TEST_F(ChangedFiles, AnInputTruncatedBetweenYAndEXIsNotSplicedIntoTheOutputUntilToldAgain) {
  const std::string old = "page1\n\f" + std::string(2 << 20, 'x') + "\nend\n";
  Write("f.txt", old);
  Editor editor(directory_);
  EXPECT_EQ(editor.Run("ERf.txt\033EWg.txt\033Y\033\033"), "\n");
  Write("f.txt", "other\n");
  const std::string refused = editor.Run("EX\033\033");
  const std::string written = NameAfter(refused, "% The text written so far is in ");
  EXPECT_TRUE(written.starts_with("g.txt.vinkx-")) << refused;
  EXPECT_EQ(refused,
            "\n%f.txt has changed since it was opened: it is not read on; the same command again reads on "
            "from it as it is now\n% The text written so far is in " +
                written + "\n?URL   unable to read line from input file\n");
  EXPECT_TRUE(old.starts_with(Read(written)));
  EXPECT_TRUE(Ended(editor.Leave("EX\033\033")));
  EXPECT_EQ(Read("f.txt"), "other\n");
  const std::string saved = Read("g.txt");
  EXPECT_TRUE(saved.starts_with("page1\n\f") && old.starts_with(saved)) << saved.size();
  EXPECT_EQ(FileCount(), 2u) << "a temporary file is left behind";
}

// The file being edited is truncated in place: the save is refused before
// anything is written, and given again it reads on from the file as it is.
TEST_F(ChangedFiles, AFileTruncatedBetweenYAndEXIsReplacedOnlyWhenToldAgainAndKeptAsTheBackup) {
  const std::string old = "page1\n\f" + std::string(2 << 20, 'x') + "\nend\n";
  Write("f.txt", old);
  Editor editor(directory_);
  EXPECT_EQ(editor.Run("EBf.txt\033Y\033\033"), "\n");
  Write("f.txt", "other\n");
  const std::string refused = editor.Run("EX\033\033");
  EXPECT_NE(refused.find("%f.txt has changed since it was opened: it is not replaced; the same command again "
                         "replaces it and keeps that version as f.bak\n"),
            std::string::npos)
      << refused;
  EXPECT_NE(refused.find("\n?UCO   unable to close output file\n"), std::string::npos) << refused;
  EXPECT_EQ(Read("f.txt"), "other\n");
  EXPECT_EQ(editor.Run("Z=\033\033"), "\n6\n");
  EXPECT_TRUE(Ended(editor.Leave("EX\033\033")));
  EXPECT_EQ(Read("f.bak"), "other\n");
  const std::string saved = Read("f.txt");
  EXPECT_TRUE(saved.starts_with("page1\n\f") && old.starts_with(saved)) << saved.size();
  EXPECT_EQ(FileCount(), 2u) << "a temporary file is left behind";
}

// EW makes no backup of its own, but the other program's version is kept.
TEST_F(ChangedFiles, AFileRewrittenBeforeEXKeepsThePageAndIsReplacedOnlyWhenToldAgain) {
  Write("g.txt", "old\n");
  Editor editor(directory_);
  EXPECT_EQ(editor.Run("EWg.txt\033Inew\n\033\033"), "\n% Superseding existing file\n");
  Replace("g.txt", "other\n");
  const std::string refused = editor.Run("EX\033\033");
  EXPECT_NE(refused.find("%g.txt has changed since it was opened: it is not replaced; the same command again "
                         "replaces it and keeps that version as g.bak\n% The text written so far is in "),
            std::string::npos)
      << refused;
  EXPECT_EQ(Read("g.txt"), "other\n");
  EXPECT_EQ(editor.Run("HT\033\033"), "\nnew\n");
  EXPECT_TRUE(Ended(editor.Leave("EX\033\033")));
  EXPECT_EQ(Read("g.txt"), "new\n");
  EXPECT_EQ(Read("g.bak"), "other\n");
  EXPECT_EQ(FileCount(), 2u) << "a temporary file is left behind";
}

// EF closes the output as it is: the check at the close names the file that
// holds all of the new text.
TEST_F(ChangedFiles, AFileRewrittenBeforeEFIsReplacedOnlyWhenToldAgain) {
  Write("g.txt", "old\n");
  Editor editor(directory_);
  editor.Run("EWg.txt\033Inew\n\0330,ZP\033\033");
  Replace("g.txt", "other\n");
  const std::string refused = editor.Run("EF\033\033");
  EXPECT_NE(refused.find("%g.txt has changed since it was opened: it is not replaced"), std::string::npos) << refused;
  EXPECT_NE(refused.find("?UCO   unable to close output file\n"), std::string::npos) << refused;
  const std::string temporary = NameAfter(refused, "% The new text is kept in ");
  ASSERT_FALSE(temporary.empty()) << refused;
  EXPECT_EQ(Read(temporary), "new\n");
  EXPECT_EQ(Read("g.txt"), "other\n");
  editor.Run("EF\033\033");
  EXPECT_EQ(Read("g.txt"), "new\n");
  EXPECT_EQ(Read("g.bak"), "other\n");
  EXPECT_TRUE(Ended(editor.Leave("")));
  EXPECT_EQ(FileCount(), 2u) << "a temporary file is left behind";
}

TEST_F(ChangedFiles, TheSecondOfTwoEditorsOnOneFileDoesNotSilentlyReplaceTheFirstOnesSave) {
  Write("f.txt", "original\n");
  Editor first(directory_);
  Editor second(directory_);
  first.Run("EBf.txt\033YHKIfrom the first\n\033\033");
  second.Run("EBf.txt\033YHKIfrom the second\n\033\033");
  EXPECT_TRUE(ExitedWith(first.Leave("EX\033\033"), 0));
  const std::string refused = second.Run("EX\033\033");
  EXPECT_NE(refused.find("%f.txt has changed since it was opened: it is not replaced"), std::string::npos) << refused;
  EXPECT_EQ(Read("f.txt"), "from the first\n");
  EXPECT_TRUE(Ended(second.Leave("EX\033\033")));
  EXPECT_EQ(Read("f.txt"), "from the second\n");
  EXPECT_EQ(Read("f.bak"), "from the first\n");
}

TEST_F(ChangedFiles, APageOfAFileThatGrewIsReadOnlyWhenToldAgainAndThenFromTheFileAsItIs) {
  Write("f.txt", "p1\n\fp2\n");
  Editor editor(directory_);
  EXPECT_EQ(editor.Run("ERf.txt\033YHT\033\033"), "\np1\n");
  Append("f.txt", "p3\n");
  const std::string refused = editor.Run("YHT\033\033");
  EXPECT_EQ(refused,
            "\n%f.txt has changed since it was opened: it is not read on; the same command again reads on from it "
            "as it is now\n?URL   unable to read line from input file\n");
  EXPECT_EQ(editor.Run("YHT\033\033"), "\np2\np3\n");
  EXPECT_TRUE(Ended(editor.Leave("")));
}

// The change a read reported counts as told for the save of the same file:
// one EX then reads on and replaces it, keeping the other version.
TEST_F(ChangedFiles, AChangeToldByAReadNeedsNoSecondWordFromTheSave) {
  Write("f.txt", "p1\n\fp2\n");
  Editor editor(directory_);
  editor.Run("EBf.txt\033Y\033\033");
  Append("f.txt", "p3\n");
  const std::string refused = editor.Run("P\033\033");
  EXPECT_NE(refused.find("%f.txt has changed since it was opened: it is not read on"), std::string::npos) << refused;
  EXPECT_TRUE(Ended(editor.Leave("EX\033\033")));
  EXPECT_EQ(Read("f.txt"), "p1\n\fp2\np3\n");
  EXPECT_EQ(Read("f.bak"), "p1\n\fp2\np3\n");
  EXPECT_EQ(FileCount(), 2u) << "a temporary file is left behind";
}

// A file that nobody changed is read and replaced without a word.
TEST_F(ChangedFiles, AFileNobodyChangedIsReadAndReplacedWithoutAWord) {
  const std::string old = "page1\n\f" + std::string(2 << 20, 'x') + "\nend\n";
  Write("f.txt", old);
  Editor editor(directory_);
  EXPECT_EQ(editor.Run("EBf.txt\033Y\033\033"), "\n");
  EXPECT_TRUE(ExitedWith(editor.Leave("EX\033\033"), 0));
  EXPECT_EQ(Read("f.txt"), old);
  EXPECT_EQ(Read("f.bak"), old);
}

}  // namespace
