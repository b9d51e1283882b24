// Many runs of mung side by side in one directory, each on a file of its
// own, as xargs and GNU parallel start them: every file comes out right, no
// temporary file is left, and every file whose run failed is told by that
// run's status. The runs are started by the real tools through the shell.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include "support/program_start.h"
#include "support/scratch_directory.h"
#include "support/whole_files.h"

namespace fs = std::filesystem;

namespace {

constexpr int FileCount = 200;

// Every tenth file holds a word that makes the script stop on an error
// before it saves anything.
bool Poisoned(int k) { return k % 10 == 3; }

// The name of the k-th file with the type given ("txt", or "bak" for its backup).
std::string NameOf(int k, const char* type = "txt") {
  std::ostringstream name;
  name << 'f' << k << '.' << type;
  return name.str();
}

std::string TextOf(int k, const char* word) {
  return std::string(word) + " " + std::to_string(k) + "\n" + word + word + "\n" + (Poisoned(k) ? "poison\n" : "");
}

// Opens the file named after it with a backup, stops on the illegal command }
// where the text holds "poison", and else replaces every foo and saves.
constexpr char Script[] =
    "HXF HK EB^EQF\x1b Y :Spoison\x1b\"S }' J <FNfoo\x1b"
    "bar\x1b;> EX\x1b\x1b";

// The command that runs the editor on the file `name` (a word of the shell):
// the editor's messages go to standard error, the name is printed when the
// run fails, and the run's status is passed on to the tool.
std::string OneFile(const std::string& name) {
  std::ostringstream command;
  command << "\"$VINKX\" mung fix.vin " << name << " >&2 || { s=$?; echo " << name << "; exit $s; }";
  return command.str();
}

// Runs the command over every file, the tool reading their names from find.
std::string OverEveryFile(const std::string& tool, const std::string& command) {
  std::ostringstream line;
  line << "find . -name 'f*.txt' -print0 | " << tool << " '" << command << "'";
  return line.str();
}

class ParallelRuns : public testing::Test {
 protected:
  void SetUp() override {
    WriteWholeFile(directory_ / "fix.vin", Script);
    for (int k = 0; k < FileCount; ++k) WriteWholeFile(directory_ / NameOf(k), TextOf(k, "foo"));
  }

  // Runs the shell command in the directory; the names it prints are the
  // files whose runs failed.
  int RunShell(const std::string& command, std::set<std::string>& failed) const {
    const fs::path listing = logs_.Path() / "failed";
    const int output = open(listing.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const int nothing = open("/dev/null", O_RDWR | O_CLOEXEC);
    ProgramStart start;
    start.Directory = directory_.string();
    start.Input = nothing;
    start.Output = output;
    start.Error = nothing;
    start.Program = "sh";
    start.Arguments = {"-c", command};
    start.Environment = {{"VINKX", VINKX_BINARY}};
    const pid_t child = StartProgram(start);
    close(output);
    close(nothing);
    const std::optional<int> status = WaitForProgram(child, 120);
    std::istringstream names(ReadWholeFile(listing));
    for (std::string name; std::getline(names, name);) failed.insert(fs::path(name).filename());
    return status && WIFEXITED(*status) ? WEXITSTATUS(*status) : -1;
  }

  // Each file replaced with its backup beside it, each poisoned one as it
  // was and without a backup, and nothing else in the directory.
  void ExpectEveryFileRight(const std::set<std::string>& failed) const {
    std::set<std::string> expected = {"fix.vin"};
    std::set<std::string> expectedFailures;
    for (int k = 0; k < FileCount; ++k) {
      const fs::path file = directory_ / NameOf(k);
      expected.insert(NameOf(k));
      if (Poisoned(k)) {
        expectedFailures.insert(NameOf(k));
        EXPECT_EQ(ReadWholeFile(file), TextOf(k, "foo")) << file;
        continue;
      }
      expected.insert(NameOf(k, "bak"));
      EXPECT_EQ(ReadWholeFile(file), TextOf(k, "bar")) << file;
    }
    EXPECT_EQ(NamesIn(directory_), expected);
    EXPECT_EQ(failed, expectedFailures);
  }

 private:
  ScratchDirectory scratch_{"parallel"};
  ScratchDirectory logs_{"parallel-logs"};

 protected:
  const fs::path directory_ = scratch_.Path();
};

TEST_F(ParallelRuns, XargsWithEightRunsAtOnce) {
  std::set<std::string> failed;
  const int status = RunShell(OverEveryFile("xargs -0 -P8 -n1 sh -c", OneFile("\"$1\"")) + " sh", failed);
  // xargs ends with 123 when any run ended with a status from 1 to 125.
  EXPECT_EQ(status, 123);
  ExpectEveryFileRight(failed);
}

TEST_F(ParallelRuns, GnuParallelWithEightJobs) {
  if (std::system("parallel --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "GNU parallel is not installed";
  std::set<std::string> failed;
  const int status = RunShell(OverEveryFile("parallel -0 -j8", OneFile("{}")), failed);
  // parallel ends with the number of jobs that failed.
  EXPECT_EQ(status, FileCount / 10);
  ExpectEveryFileRight(failed);
}

}  // namespace
