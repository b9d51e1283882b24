// The file-call sweep: a scenario runs once to count the host file calls of
// each kind it makes, then once more for each call of each kind with exactly
// that one failing with a realistic error. Wherever the failure lands the
// program must not crash or leak; the failure shows as SYS with the host's
// text on its own line and the command's own message on the next (or is made
// good, as a refused link or rename is by a copy, and then nothing shows);
// every file keeps its old bytes and mode or holds what the run without a
// failure left; no temporary file stays behind but one a failed save or a
// fatal end names; and the editor goes on, unless the close of an input or
// the delete of discarded output failed, which ends it with status 1. The
// file work of a scenario is one command string, so that a failure stops
// what follows it, as it would stop a user's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "faults/session.h"
#include "support/file_call_counts.h"

namespace {

using sweep::FileState;
using sweep::Session;

struct Failure {
  const char* Kind;
  const char* ErrorName;
  int Error;
};

// Each kind of call fails the way it fails on a real system: a full device
// for what writes, a bad block for reads, a refused permission for what opens
// or creates, another device for a rename, a link count at its limit.
constexpr Failure Failures[] = {
    {"open", "EACCES", EACCES},   {"read", "EIO", EIO},         {"write", "ENOSPC", ENOSPC},
    {"close", "ENOSPC", ENOSPC},  {"fsync", "ENOSPC", ENOSPC},  {"mkstemp", "EACCES", EACCES},
    {"chmod", "EPERM", EPERM},    {"chown", "EPERM", EPERM},    {"link", "EMLINK", EMLINK},
    {"rename", "EXDEV", EXDEV},   {"unlink", "ENOENT", ENOENT}, {"unlink", "EACCES", EACCES},
    {"stat", "ENOENT", ENOENT},   {"stat", "EACCES", EACCES},   {"glob", "ENOMEM", ENOMEM},
    {"access", "EACCES", EACCES},
};

struct Scenario {
  const char* Name;
  Session Run;
  // Start-up writes the memory file with the colon forms, which fail
  // without a word: a failure there may leave the old memory unseen.
  bool MayFailQuietly = false;
  // A failure of every run, the sweep's own added to it: a refused link or
  // rename sends the save down its copying path, which the sweep then covers.
  std::string AlwaysFails{};
};

void PrintTo(const Scenario& s, std::ostream* out) { *out << s.Name; }

}  // namespace

namespace sweep {

void PrintTo(const FileState& f, std::ostream* out) {
  *out << "mode " << std::oct << f.Mode << std::dec << ": " << EncodeBytes(f.Bytes.substr(0, 60));
}

}  // namespace sweep

namespace {

// The names that follow `lead` in the output, up to the line's end.
void AddNamesAfter(const std::string& output, const std::string& lead, std::vector<std::string>& names) {
  for (std::size_t at = output.find(lead); at != std::string::npos; at = output.find(lead, at + 1)) {
    const std::size_t start = at + lead.size();
    std::string name = output.substr(start, output.find("\n", start) - start);
    if (name.starts_with("./")) name.erase(0, 2);
    names.push_back(name);
  }
}

// The files a failed save or a fatal end names: those that keep the new
// text or the old one after a failed close, and the one a failed delete could
// not remove.
std::vector<std::string> KeptFiles(const std::string& output) {
  std::vector<std::string> names;
  AddNamesAfter(output, "% The new text is kept in ", names);
  AddNamesAfter(output, "% The old text is kept in ", names);
  AddNamesAfter(output, "?UCD   unable to close and delete output file ", names);
  return names;
}

// A failed close or delete that ended the program: the output ends with its
// message (and the files it names), not at a prompt. A save that failed
// reports UCO too, but the editor goes on.
bool IsFatal(const std::string& output) {
  if (output.ends_with("*")) return false;
  for (const char* line : {"?UCO   ", "?UCD   ", "?UCI   "}) {
    if (output.find(line) != std::string::npos) return true;
  }
  return false;
}

class FileCallSweep : public testing::TestWithParam<Scenario> {
 protected:
  void SetUp() override {
    strings_ = sweep::CommandStrings(GetParam().Run);
    reference_ = sweep::RunSession(GetParam().Run, Switch(""), "VINKX_COUNT_FILE_CALLS");
    ASSERT_EQ(reference_.Status, 0) << reference_.Output << reference_.Error;
    ASSERT_FALSE(sweep::SanitizerReported(reference_)) << reference_.Error;
    ASSERT_EQ(reference_.Output.find("?SYS"), std::string::npos) << EncodeBytes(reference_.Output);
    pieces_ = sweep::OutputPieces(reference_.Output, strings_);
    for (const auto& [name, file] : GetParam().Run.Files) before_[name] = {file.Bytes, file.Mode};
  }

  void CheckRun(const sweep::SessionRun& run, const Failure& failure) const {
    ASSERT_NO_FATAL_FAILURE(sweep::CheckEndedOnItsOwn(run));
    CheckFiles(run);
    const std::vector<std::string> pieces = sweep::OutputPieces(run.Output, strings_);
    const auto hit = sweep::FirstDifference(pieces_, pieces);
    if (!hit) {
      EXPECT_EQ(run.Status, 0);
      if (!GetParam().MayFailQuietly) {
        EXPECT_EQ(run.Files, reference_.Files) << "a failure made good must leave what the run without one left";
      }
      return;
    }
    ASSERT_LT(*hit, pieces.size());
    // Start-up opens its files with the colon forms, which turn a failure
    // into a warning of its own instead of SYS.
    if (*hit > 0) CheckMessage(pieces[*hit], pieces_[*hit], failure);
    if (IsFatal(run.Output)) {
      EXPECT_EQ(run.Status, 1);
      return;
    }
    // A command string, or the start-up, that stopped on the failure makes
    // the end of the input end the program with status 1; a warning does not.
    EXPECT_EQ(run.Status, sweep::HoldsError(pieces[*hit]) ? 1 : 0) << EncodeBytes(run.Output);
    ASSERT_EQ(pieces.size(), strings_.size() + 1) << "the program did not go on:\n" << EncodeBytes(run.Output);
    if (*hit + 1 < pieces.size()) {
      EXPECT_EQ(pieces.back(), std::string("\n") + sweep::CheckOutput + "*");
    }
  }

  const sweep::SessionRun& Reference() const { return reference_; }

  // The file-call switch with the scenario's own failure and this entry.
  sweep::Environment Switch(const std::string& entry) const {
    const std::string& always = GetParam().AlwaysFails;
    const std::string both = always.empty() || entry.empty() ? always + entry : always + "," + entry;
    if (both.empty()) return {};
    return {{"VINKX_FAIL_FILE_CALL", both}};
  }

 private:
  // SYS with the host's text, and on the next line the command's message;
  // the text is that of the sweep's failure or of the scenario's own.
  void CheckMessage(const std::string& piece, const std::string& reference, const Failure& failure) const {
    if (std::strcmp(failure.Kind, "glob") == 0) {  // a directory search that finds no memory
      EXPECT_TRUE(sweep::HasLine(piece, "?MEM   Memory overflow")) << EncodeBytes(piece);
      return;
    }
    bool found = piece.find(SysLine(failure.Error)) != std::string::npos;
    // A status that misses an existing file makes it a new one: no word of
    // superseding it, and a close that refuses to put the new one over it.
    const bool missed = std::strcmp(failure.Kind, "stat") == 0 && failure.Error == ENOENT;
    const bool refused = piece.find(SysLine(EEXIST)) != std::string::npos;
    found = found || (missed && (refused || WithoutSuperseding(reference) == piece));
    for (const Failure& f : Failures) {
      const std::string& always = GetParam().AlwaysFails;
      const bool named = !always.empty() && always.ends_with(std::string(":") + f.ErrorName);
      found = found || (named && piece.find(SysLine(f.Error)) != std::string::npos);
    }
    EXPECT_TRUE(found) << "no SYS line followed by the command's message in\n  " << EncodeBytes(piece);
  }

  static std::string WithoutSuperseding(std::string piece) {
    const std::string line = "% Superseding existing file\n";
    const std::size_t at = piece.find(line);
    return at == std::string::npos ? piece : piece.erase(at, line.size());
  }

  static std::string SysLine(int error) { return "?SYS   " + std::string(std::strerror(error)) + "\n?"; }

  // Every file holds its old bytes and mode or what the reference run left;
  // no other file is there but one a failed save or a fatal end names, or a new output
  // file, which a fatal end leaves under its own name with what it holds.
  void CheckFiles(const sweep::SessionRun& run) const {
    const std::vector<std::string> kept = KeptFiles(run.Output);
    const bool fatal = IsFatal(run.Output);
    for (const auto& [name, state] : run.Files) {
      if (std::find(kept.begin(), kept.end(), name) != kept.end()) continue;
      const auto old = before_.find(name);
      if (fatal && old == before_.end() && name.find(".vinkx-") == std::string::npos) continue;
      const auto after = reference_.Files.find(name);
      const bool asBefore = old != before_.end() && old->second == state;
      const bool asAfter = after != reference_.Files.end() && after->second == state;
      EXPECT_TRUE(asBefore || asAfter) << "file " << name << " (mode " << std::oct << state.Mode << std::dec
                                       << ") holds " << EncodeBytes(state.Bytes.substr(0, 80));
    }
    for (const auto& [name, state] : before_) {
      EXPECT_TRUE(run.Files.count(name) == 1 || reference_.Files.count(name) == 0) << "file " << name << " is gone";
    }
  }

  std::vector<std::string> strings_;
  sweep::SessionRun reference_;
  std::vector<std::string> pieces_;
  std::map<std::string, FileState> before_;
};

TEST_P(FileCallSweep, EveryFileCallFailsInTurn) {
  int reruns = 0;
  for (const Failure& failure : Failures) {
    const long count = CallsOf(Reference().Counts, failure.Kind);
    reruns += static_cast<int>(count);
    for (long n = 1; n <= count; ++n) {
      const std::string entry = std::string(failure.Kind) + ":" + std::to_string(n) + ":" + failure.ErrorName;
      SCOPED_TRACE(entry + " of " + std::to_string(count));
      CheckRun(sweep::RunSession(GetParam().Run, Switch(entry)), failure);
      if (HasFatalFailure()) return;
    }
  }
  RecordProperty("Reruns", reruns);
}

constexpr char Probe[] = "Z=.=\033\033";

// About 600 KB in three pages.
std::string PagedFile() {
  std::ostringstream text;
  for (int page = 0; page < 3; ++page) {
    for (int line = 0; line < 8000; ++line) text << "page " << page << " line " << line << " of text\n";
    if (page < 2) text << '\f';
  }
  return text.str();
}

CaseFiles OldFile(const char* name, const std::string& bytes, unsigned mode) { return {{name, {bytes, mode}}}; }

CaseFiles StartUpFiles() {
  return {{"VINK.INI", {"5UA", 0644}}, {"vink0.tmp", {"a.txt", 0644}}, {"a.txt", {"alpha\nbeta\n", 0640}}};
}

// clang-format off
const Scenario Scenarios[] = {
    {"BackupAndClose",
     {.Files = OldFile("a.txt", "old text\nline two\n", 0751),
      .Steps = {{"EBa.txt\033YZJInew line\n\033EC\033\033"}},
      .Probe = Probe}},
    {"BackupByCopy",
     {.Files = OldFile("a.txt", "old text\nline two\n", 0751), .Steps = {{"EBa.txt\033YZJInew line\n\033EC\033\033"}}, .Probe = Probe},
     false,
     "link:1:EMLINK"},
    {"BackupAndMoveByCopy",
     {.Files = OldFile("a.txt", "old text\nline two\n", 0751), .Steps = {{"EBa.txt\033YZJInew line\n\033EC\033\033"}}, .Probe = Probe},
     false,
     "rename:1:EXDEV"},
    {"RegisterMovedByCopy",
     {.Files = OldFile("q.txt", "old register text\n", 0640), .Steps = {{"^UAnew text\033E%Aq.txt\033\033"}}, .Probe = Probe},
     false,
     "rename:1:EXDEV"},
    // A mode the new file cannot take sends the save down the copy in place
    // that a file with other links takes, after a durable copy of the old text.
    {"BackupInPlace",
     {.Files = OldFile("a.txt", "old text\nline two\n", 0751),
      .Steps = {{"EBa.txt\033YZJInew line\n\033EC\033\033"}},
      .Probe = Probe},
     false,
     "chmod:1:EPERM"},
    {"WriteInPlace",
     {.Files = {{"in.txt", {"one\ntwo\n\fthree\n", 0644}}, {"out.txt", {"old output\n", 0640}}},
      .Steps = {{"ERin.txt\033EWout.txt\033YPEC\033\033"}},
      .Probe = Probe},
     false,
     "chmod:1:EPERM"},
    {"BackupAndExit",
     {.Files = OldFile("a.txt", "old text\nline two\n", 0751),
      .Steps = {{"EBa.txt\033YZJInew line\n\033EX\033\033"}},
      .Probe = Probe}},
    {"LargePagesWithBackup",
     {.Files = OldFile("big.txt", PagedFile(), 0644),
      .Steps = {{"EBbig.txt\033YIfirst\033PEC\033\033"}},
      .Probe = Probe}},
    {"PagesCutAtTheTextLimit",
     {.Files = OldFile("cut.txt", "line1\nline2\nline3\nline4\n\fline5\n", 0644),
      .Variables = {{"VINKX_TEXT_LIMIT", "20"}},
      .Steps = {{"EBcut.txt\033YPPEC\033\033"}},
      .Probe = Probe}},
    {"ReadOneWriteAnother",
     {.Files = {{"in.txt", {"one\ntwo\n\fthree\n", 0644}}, {"out.txt", {"old output\n", 0640}}},
      .Steps = {{"ERin.txt\033EWout.txt\033YPEF\033\033"}},
      .Probe = Probe}},
    {"NewFileInPages",
     {.Steps = {{"EWnew.txt\033Ipage one\033PWHKIpage two\033EC\033\033"}}, .Probe = Probe}},
    {"DiscardedOutput",
     {.Files = OldFile("b.txt", "kept\n", 0604),
      .Steps = {{"EWb.txt\033Inew\033PWEK\033\033"}},
      .Probe = Probe}},
    {"RegistersInAndOut",
     {.Files = OldFile("q.txt", "register text\n", 0600),
      .Steps = {{"EQAq.txt\033E%Ar.txt\033^UBother\033E%Bq.txt\033:E%Ar.txt\033\033"}},
      .Probe = "Z=:GA\033\033"}},
    {"CommandFile",
     {.Files = {{"cmd.vin", {"ERin.txt\033\033Y\033\033", 0644}}, {"in.txt", {"text\n", 0644}}},
      .Steps = {{"EIcmd\033\033"}},
      .Probe = Probe}},
    {"DirectorySearch",
     {.Files = {{"a1.txt", {"1\n", 0644}}, {"a2.txt", {"2\n", 0644}}},
      .Steps = {{"ENa*.txt\033:EN\033\"SER^EQ*\033Y'\033\033"}},
      .Probe = "Z=HT\033\033"}},
    // Start-up stops where a failure hits it, with the files it opened; a
    // save of what it read must still give the whole file.
    {"StartUpFromTheMemoryFile",
     {.Files = StartUpFiles(), .Arguments = {"vink"}, .Steps = {{"EC\033\033"}}, .Probe = Probe}},
    {"StartUpWithANewFile", {.Files = StartUpFiles(), .Arguments = {"vink", "new.txt"}, .Probe = Probe}, true},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Scenarios, FileCallSweep, testing::ValuesIn(Scenarios),
                         [](const testing::TestParamInfo<Scenario>& param) { return std::string(param.param.Name); });

}  // namespace
