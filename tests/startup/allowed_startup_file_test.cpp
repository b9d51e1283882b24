// The current directory's VINK.INI runs only once the user has allowed that
// very file with vinkx --allow-ini: one planted by another user, committed
// to a cloned repository or changed since it was allowed runs nothing; a
// FIFO, a directory or a symbolic link is never waited on nor followed.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "support/case_table.h"
#include "support/scratch_directory.h"
#include "support/whole_files.h"

namespace fs = std::filesystem;

namespace {

// Runs the editor as a child process in scratch directories and compares what it prints, so that a
// VINK.INI that ran is told from one that was passed over with a warning. Allow and Edit both go
// through Run and share the list of allowed files kept under the state directory they are given.
// The order of the calls is therefore what is tested: an Edit before Allow must warn, and the same
// Edit after it must show the output of the start-up commands.
constexpr char Commands[] = "@^A/ini/13^T10^T";
// The session when VINK.INI adds nothing: the echoed HT and two escapes, the one line of a.txt,
// and the prompt at which the input ends. Tests put the expected warning or start-up output in
// front and compare the whole, so extra output fails too.
constexpr char Plain[] = "*HT$$\none\n*";

// The state directory reaches the child through its environment, which keeps the list of whoever
// runs the tests out of play.
RunResult Run(const fs::path& directory, const fs::path& state, const std::vector<std::string>& arguments) {
  return RunProgramIn(directory.string(), "HT\033\033", {{"XDG_STATE_HOME", state.string()}}, arguments, 10);
}

// The directory must already hold the a.txt that MakeEdited writes, or the output cannot match
// Plain.
RunResult Edit(const fs::path& directory, const fs::path& state) {
  return Run(directory, state, {"vink", "/NOM", "a.txt"});
}

RunResult Allow(const fs::path& directory, const fs::path& state) { return Run(directory, state, {"--allow-ini"}); }

// Only the directory is made canonical and the file name is added afterwards, so a VINK.INI that
// is itself a link is expected under its own name and not under its target's.
std::string Ignored(const fs::path& directory, const std::string& reason) {
  return "%Ignoring \"" + (fs::canonical(directory) / "VINK.INI").string() + "\": " + reason + "\n";
}

constexpr char NotAllowed[] = "it is not allowed; vinkx --allow-ini in its directory allows it";

void MakeEdited(const fs::path& directory, const std::string& commands) {
  WriteWholeFile(directory / "a.txt", "one\n");
  WriteWholeFile(directory / "VINK.INI", commands);
}

TEST(AllowedStartupFile, RunsOnlyOnceAllowedAndNotAfterAChange) {
  const ScratchDirectory scratch("ini"), state("state");
  MakeEdited(scratch.Path(), Commands);
  EXPECT_EQ(Edit(scratch.Path(), state.Path()).Output, Ignored(scratch.Path(), NotAllowed) + Plain);
  const RunResult allowed = Allow(scratch.Path(), state.Path());
  EXPECT_EQ(allowed.Status, 0);
  EXPECT_EQ(allowed.Output, "Allowed \"" + (fs::canonical(scratch.Path()) / "VINK.INI").string() + "\" as it is now\n");
  EXPECT_EQ(Edit(scratch.Path(), state.Path()).Output, std::string("ini\r\n") + Plain);
  // The path stays the same and only the file changes, so an entry for the path alone is not
  // enough to run it.
  WriteWholeFile(scratch.Path() / "VINK.INI", "@^A/changed/13^T10^T");
  EXPECT_EQ(
      Edit(scratch.Path(), state.Path()).Output,
      Ignored(scratch.Path(), "it changed since it was allowed; vinkx --allow-ini in its directory allows it again") +
          Plain);
  EXPECT_EQ(Allow(scratch.Path(), state.Path()).Status, 0);
  EXPECT_EQ(Edit(scratch.Path(), state.Path()).Output, std::string("changed\r\n") + Plain);
}

// The result is the raw wait status of std::system, so callers compare it with 0 only: an exit
// status of 1 arrives as 256 on Linux.
int Shell(const std::string& command) { return std::system(command.c_str()); }

TEST(AllowedStartupFile, OneCommittedToACloneRunsOnlyOnceAllowed) {
  if (Shell("git --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "needs git to clone a scratch repository";
  const ScratchDirectory scratch("clone"), state("state");
  const fs::path origin = scratch.Path() / "origin", clone = scratch.Path() / "clone";
  fs::create_directory(origin);
  MakeEdited(origin, Commands);
  // A name and an address given on the command line let the commit succeed on a machine where git
  // has no identity configured.
  const std::string git = "git -c user.name=t -c user.email=t@t -c init.defaultBranch=main ";
  // The steps are joined by &&, so the first one that fails gives the status the assertion sees.
  ASSERT_EQ(Shell(git + "-C " + origin.string() + " init -q && " + git + "-C " + origin.string() + " add . && " + git +
                  "-C " + origin.string() + " commit -qm files && " + git + "clone -q " + origin.string() + " " +
                  clone.string()),
            0);
  EXPECT_EQ(Edit(clone, state.Path()).Output, Ignored(clone, NotAllowed) + Plain);
  EXPECT_EQ(Allow(clone, state.Path()).Status, 0);
  EXPECT_EQ(Edit(clone, state.Path()).Output, std::string("ini\r\n") + Plain);
  // The origin holds the same bytes as the clone that was just allowed, yet it is still refused:
  // allowing one file does not cover a copy elsewhere.
  EXPECT_EQ(Edit(origin, state.Path()).Output, Ignored(origin, NotAllowed) + Plain);
}

TEST(AllowedStartupFile, OnePlantedByAnotherUserRunsNothing) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to plant a file as another user (nobody)";
  const ScratchDirectory scratch("planted"), state("state");
  fs::permissions(scratch.Path(), static_cast<fs::perms>(01777));
  WriteWholeFile(scratch.Path() / "VINK.INI", "EGid > whoami.txt\033");
  // The editor still runs as root here, so if these commands ran, they would write whoami.txt with
  // root's rights.
  ASSERT_EQ(chown((scratch.Path() / "VINK.INI").c_str(), 65534, 65534), 0);
  const RunResult run = RunProgramIn(scratch.Path().string(), "\033\033", {{"XDG_STATE_HOME", state.Path().string()}},
                                     {"vink", "/NOMEMORY", "mine.txt"}, 10);
  EXPECT_FALSE(fs::exists(scratch.Path() / "whoami.txt"));
  // rfind with position 0 matches only at the start, so the warning must come first, while the
  // rest of the output is left open.
  EXPECT_EQ(run.Output.rfind(Ignored(scratch.Path(), NotAllowed), 0), 0u) << run.Output;
}

TEST(AllowedStartupFile, AListOfAnotherUserAllowsNothingAndIsLeftAsItIs) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give the list to another user (nobody)";
  const ScratchDirectory scratch("ini"), state("state");
  MakeEdited(scratch.Path(), Commands);
  ASSERT_EQ(Allow(scratch.Path(), state.Path()).Status, 0);
  const fs::path list = state.Path() / "vinkx" / "allowed-ini";
  // The list already holds a valid entry for this VINK.INI, so its new owner is the only thing
  // that can turn the next Edit into a refusal.
  ASSERT_EQ(chown(list.c_str(), 65534, 65534), 0);
  const std::string before = ReadWholeFile(list);
  EXPECT_EQ(Edit(scratch.Path(), state.Path()).Output, Ignored(scratch.Path(), NotAllowed) + Plain);
  const RunResult allowed = Allow(scratch.Path(), state.Path());
  EXPECT_EQ(allowed.Status, 1);
  EXPECT_NE(allowed.Error.find("the list of allowed files belongs to another user"), std::string::npos);
  EXPECT_EQ(ReadWholeFile(list), before);
  // A refused Allow must not leave a second file, such as an unfinished replacement, beside the
  // list.
  EXPECT_EQ(NamesIn(state.Path() / "vinkx"), std::set<std::string>{"allowed-ini"});
}

TEST(AllowedStartupFile, TheListKeepsEveryDirectoryAndIsTheUsersAlone) {
  const ScratchDirectory first("ini"), second("ini"), state("state");
  // Neither of these two directories exists yet, so the first Allow has to make the whole path
  // down to the list.
  const fs::path deeper = state.Path() / "made" / "here";
  MakeEdited(first.Path(), Commands);
  MakeEdited(second.Path(), "@^A/second/13^T10^T");
  EXPECT_EQ(Allow(first.Path(), deeper).Status, 0);
  EXPECT_EQ(Allow(second.Path(), deeper).Status, 0);
  // The first directory is tried after the second was allowed, which fails if the later Allow
  // replaced the list instead of adding to it.
  EXPECT_EQ(Edit(first.Path(), deeper).Output, std::string("ini\r\n") + Plain);
  EXPECT_EQ(Edit(second.Path(), deeper).Output, std::string("second\r\n") + Plain);
  for (const fs::path& made : {state.Path() / "made", deeper, deeper / "vinkx"}) {
    EXPECT_EQ(fs::status(made).permissions(), static_cast<fs::perms>(0700)) << made;
  }
  EXPECT_EQ(fs::status(deeper / "vinkx" / "allowed-ini").permissions(), static_cast<fs::perms>(0600));
  EXPECT_EQ(NamesIn(deeper / "vinkx"), std::set<std::string>{"allowed-ini"});
}

TEST(AllowedStartupFile, WithoutAStateDirectoryTheHomeDirectoryKeepsTheList) {
  const ScratchDirectory scratch("ini"), home("home");
  MakeEdited(scratch.Path(), Commands);
  // A relative XDG_STATE_HOME counts as none, as the XDG rules ask, so the list goes to
  // .local/state under HOME.
  const std::vector<std::pair<std::string, std::string>> environment{{"XDG_STATE_HOME", "relative"},
                                                                     {"HOME", home.Path().string()}};
  EXPECT_EQ(RunProgramIn(scratch.Path().string(), "", environment, {"--allow-ini"}, 10).Status, 0);
  EXPECT_TRUE(fs::is_regular_file(home.Path() / ".local" / "state" / "vinkx" / "allowed-ini"));
  EXPECT_EQ(RunProgramIn(scratch.Path().string(), "HT\033\033", environment, {"vink", "/NOM", "a.txt"}, 10).Output,
            std::string("ini\r\n") + Plain);
}

struct Unusable {
  const char* Name;
  std::function<void(const fs::path&)> Make;  // makes VINK.INI in the directory
  // Expected both in the error of --allow-ini and in the warning of a normal start.
  const char* Reason;
};

// GoogleTest finds this by argument type and prints the case's name instead of the bytes of the
// struct.
void PrintTo(const Unusable& u, std::ostream* out) { *out << u.Name; }

const Unusable Unusables[] = {
    {"AFifo", [](const fs::path& d) { ASSERT_EQ(mkfifo((d / "VINK.INI").c_str(), 0644), 0); },
     "it is not an ordinary file"},
    {"ADirectory", [](const fs::path& d) { fs::create_directory(d / "VINK.INI"); }, "it is not an ordinary file"},
    {"ALinkToAnOwnFile",
     [](const fs::path& d) {
       // The target is an ordinary file with working commands, so only the link itself can be the
       // cause of the refusal.
       WriteWholeFile(d / "real.ini", Commands);
       fs::create_symlink("real.ini", d / "VINK.INI");
     },
     "it is a symbolic link"},
};

class UnusableStartupFile : public testing::TestWithParam<Unusable> {};

TEST_P(UnusableStartupFile, IsNeitherAllowedNorRunNorWaitedOn) {
  const ScratchDirectory scratch("ini"), state("state");
  WriteWholeFile(scratch.Path() / "a.txt", "one\n");
  GetParam().Make(scratch.Path());
  const RunResult allowed = Allow(scratch.Path(), state.Path());
  // Opening a FIFO for reading blocks until a writer comes, so a program that simply opened it
  // would show up here as a timeout.
  EXPECT_FALSE(allowed.TimedOut);
  EXPECT_EQ(allowed.Status, 1);
  EXPECT_EQ(allowed.Error, "vinkx: can't allow \"" + (fs::canonical(scratch.Path()) / "VINK.INI").string() +
                               "\": " + GetParam().Reason + "\n");
  const RunResult run = Edit(scratch.Path(), state.Path());
  EXPECT_FALSE(run.TimedOut);
  // The file was never allowed either, but the warning must name its kind rather than give the
  // NotAllowed text.
  EXPECT_EQ(run.Output, Ignored(scratch.Path(), GetParam().Reason) + Plain);
}

INSTANTIATE_TEST_SUITE_P(Kinds, UnusableStartupFile, testing::ValuesIn(Unusables),
                         [](const testing::TestParamInfo<Unusable>& param) { return std::string(param.param.Name); });

}  // namespace
