// Writing through symbolic links where the system protects them: another
// user's link in a sticky directory anyone may write is not followed by a
// save when the system refuses to follow it, whether its file exists yet or
// not; the user's own link there still leads the save to its file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "support/case_table.h"
#include "support/other_users.h"
#include "support/scratch_directory.h"
#include "support/whole_files.h"

namespace fs = std::filesystem;

namespace {

constexpr char Switch[] = "/proc/sys/fs/protected_symlinks";

std::string ReadSwitch() {
  std::ifstream in(Switch);
  std::string value;
  in >> value;
  return value;
}

bool WriteSwitch(const std::string& value) {
  std::ofstream out(Switch);
  out << value << '\n';
  out.close();
  return out.good() && ReadSwitch() == value;
}

struct LinkCase {
  const char* Name;
  const char* Keys;
  bool OwnLink;
  bool TargetExists;
  const char* TargetAfter;  // nullptr: no file at the link's end afterwards
  const char* Refusal;      // nullptr: the save goes through
};

constexpr char OutputRefused[] = "?SYS   Permission denied\n?UFO   unable to open file report.txt for output\n";

const LinkCase Cases[] = {
    {"EW through another user's link", "EWreport.txt\033Ireport of the day\n\033EX\033\033", false, true,
     "root's own\n", OutputRefused},
    {"E% through another user's link", "^Uqreport of the day\033E%qreport.txt\033\033", false, true, "root's own\n",
     OutputRefused},
    {"EW through another user's link that leads nowhere yet", "EWreport.txt\033Iday\033EX\033\033", false, false,
     nullptr, OutputRefused},
    {"EB through another user's link, which is not even read", "EBreport.txt\033YHKIday\033EX\033\033", false, true,
     "root's own\n", "?SYS   Permission denied\n?UFI   unable to open file report.txt for input\n"},
    {"EW through the user's own link", "EWreport.txt\033Ireport of the day\n\033EX\033\033", true, true,
     "report of the day\n", nullptr},
    {"EW through the user's own link that leads nowhere yet", "EWreport.txt\033Iday\033EX\033\033", true, false, "day",
     nullptr},
};

// Runs one case in a fresh sticky directory anyone may write: report.txt is
// a link to root.txt there, made by root or given to nobody.
void RunCase(const LinkCase& c) {
  SCOPED_TRACE(c.Name);
  ScratchDirectory scratch{"protected"};
  const fs::path dir = scratch.Path();
  fs::permissions(dir, static_cast<fs::perms>(01777));
  if (c.TargetExists) WriteWholeFile(dir / "root.txt", "root's own\n");
  fs::create_symlink("root.txt", dir / "report.txt");
  if (!c.OwnLink) {
    ASSERT_EQ(lchown((dir / "report.txt").c_str(), Nobody, NoGroup), 0) << std::strerror(errno);
  }
  const RunResult run = RunProgramIn(dir.string(), c.Keys, {}, {}, 10);
  EXPECT_TRUE(fs::is_symlink(dir / "report.txt"));
  const std::set<std::string> expected =
      c.TargetAfter != nullptr ? std::set<std::string>{"report.txt", "root.txt"} : std::set<std::string>{"report.txt"};
  EXPECT_EQ(NamesIn(dir), expected);
  if (c.TargetAfter != nullptr) {
    EXPECT_EQ(ReadWholeFile(dir / "root.txt"), c.TargetAfter);
  }
  if (c.Refusal == nullptr) {
    EXPECT_EQ(run.Status, 0) << run.Output;
    return;
  }
  EXPECT_NE(run.Output.find(c.Refusal), std::string::npos) << run.Output;
}

// The system's link protection, switched on for as long as the object lives
// and then set back as it was. One test alone switches it, so that no other
// test sets it back while this one runs.
class LinkProtection {
 public:
  LinkProtection() : before_(ReadSwitch()), on_(!before_.empty() && WriteSwitch("1")) {}
  ~LinkProtection() {
    if (on_ && !WriteSwitch(before_)) ADD_FAILURE() << "the link protection could not be set back to " << before_;
  }
  LinkProtection(const LinkProtection&) = delete;
  LinkProtection& operator=(const LinkProtection&) = delete;

  bool On() const { return on_; }

 private:
  std::string before_;
  bool on_;
};

TEST(ProtectedLinks, ASaveGoesThroughALinkOnlyWhereTheSystemWouldFollowIt) {
  if (geteuid() != 0) GTEST_SKIP() << "giving a link to another user and setting the link protection needs root";
  const LinkProtection protection;
  if (!protection.On()) GTEST_SKIP() << "the system's link protection cannot be switched on here";
  for (const LinkCase& c : Cases) RunCase(c);
}

}  // namespace
