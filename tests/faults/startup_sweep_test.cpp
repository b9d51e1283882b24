// Start-up under a failing file call or allocation: a start is counted once,
// then run once for each of its file calls of each kind, and once for each
// of its allocations, with exactly that one failing.
// Wherever the failure lands, start-up must end as it ends without one: the
// registers and settings it saved put back and its push-down list entries
// gone (the probe after it types what it types after a start without a
// failure), the primary streams selected, so that EC writes back exactly
// what was read; no file holds anything but its old bytes or what the
// start without a failure left, and no other file is there. The exit status
// is 1 exactly when an error was shown. Only no memory for the work areas
// or the command line ends the program at once, with MEM and status 1.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "faults/session.h"
#include "support/file_call_counts.h"

namespace {

using sweep::FileState;

struct Failure {
  const char* Kind;
  const char* ErrorName;
};

constexpr Failure Failures[] = {
    {"open", "EACCES"},    {"read", "EIO"},    {"write", "ENOSPC"}, {"close", "ENOSPC"},  {"fsync", "ENOSPC"},
    {"mkstemp", "EACCES"}, {"chmod", "EPERM"}, {"chown", "EPERM"},  {"link", "EMLINK"},   {"rename", "EXDEV"},
    {"unlink", "EACCES"},  {"stat", "ENOENT"}, {"stat", "EACCES"},  {"access", "EACCES"},
};

struct StartUp {
  const char* Name;
  CaseFiles Files;
  std::vector<std::string> Arguments;
  sweep::Environment Variables = {};
};

void PrintTo(const StartUp& s, std::ostream* out) { *out << s.Name; }

// Everything start-up saves and puts back, and what is left on the push-down list.
constexpr char Probe[] = "^X=ED=EU=ES=ET=^R=Q0=Q1=Q2=Q9=QF=:Q0=:Q1=:Q2=:Q9=:QF=:QZ=Q4=QY=:]1=\033\033";

constexpr char Text[] = "alpha\nbeta\n\fgamma\n";

CaseFiles With(CaseFiles files, const char* name, const char* bytes) {
  files[name] = {bytes, 0644};
  return files;
}

const CaseFiles Edited = {{"a.txt", {Text, 0640}}};

const StartUp StartUps[] = {
    {"TheNamedFileWithoutAMemoryFile", Edited, {"vink", "a.txt"}},
    {"TheNamedFileWithAMemoryFile", With(Edited, "vink0.tmp", "other.txt"), {"vink", "a.txt"}},
    {"TheNamedFileAlreadyRemembered", With(Edited, "vink0.tmp", "a.txt"), {"vink", "a.txt"}},
    {"TheFileTheMemoryNames", With(Edited, "vink0.tmp", "a.txt"), {"vink"}},
    {"AMemoryThatNamesAFileNoLongerThere", With(Edited, "vink0.tmp", "gone.txt"), {"vink"}},
    {"StartUpCommandsAndTheMemory", With(With(Edited, "vink0.tmp", "a.txt"), "VINK.INI", "5UA"), {"vink"}},
    {"StartUpCommandsFromAFile", With(Edited, "init.vin", "5UA"), {"vink", "a.txt"}, {{"VIN$INIT", "$init.vin"}}},
    {"ANewFile", With(Edited, "vink0.tmp", "a.txt"), {"vink", "new.txt"}},
    {"OutputAndInput", Edited, {"vink", "out.txt=a.txt"}},
    {"Inspecting", With(Edited, "vink0.tmp", "a.txt"), {"vink", "/INSPECT", "a.txt"}},
};

sweep::Session SessionOf(const StartUp& s, bool withSave) {
  sweep::Session session{s.Files, s.Arguments, s.Variables, {}, Probe};
  if (withSave) session.Steps.push_back({"EC\033\033"});
  return session;
}

bool IsFatal(const std::string& output) {
  for (const char* line : {"?UCO   ", "?UCD   ", "?UCI   "}) {
    if (output.find(line) != std::string::npos) return true;
  }
  return false;
}

// No memory for the work areas or the command line: the program ends before
// start-up opens anything.
bool NoMemoryAtOnce(const std::string& output) {
  return output.starts_with("?MEM   Memory overflow\n") && output.find('*') == std::string::npos;
}

class StartUpSweep : public testing::TestWithParam<StartUp> {
 protected:
  void SetUp() override {
    strings_ = sweep::CommandStrings(SessionOf(GetParam(), true));
    counts_ = sweep::RunSession(SessionOf(GetParam(), false), {}, "VINKX_COUNT_FILE_CALLS").Counts;
    allocations_ = std::strtol(
        sweep::RunSession(SessionOf(GetParam(), false), {}, "VINKX_COUNT_ALLOCATIONS").Counts.c_str(), nullptr, 10);
    reference_ = sweep::RunSession(SessionOf(GetParam(), true), {});
    ASSERT_EQ(reference_.Status, 0) << EncodeBytes(reference_.Output);
    ASSERT_FALSE(sweep::HoldsError(reference_.Output)) << EncodeBytes(reference_.Output);
    pieces_ = sweep::OutputPieces(reference_.Output, strings_);
    ASSERT_EQ(pieces_.size(), strings_.size() + 1);
  }

  void CheckRun(const sweep::SessionRun& run) const {
    ASSERT_NO_FATAL_FAILURE(sweep::CheckEndedOnItsOwn(run));
    CheckFiles(run);
    const std::vector<std::string> pieces = sweep::OutputPieces(run.Output, strings_);
    if (IsFatal(run.Output) || (pieces.size() == 1 && NoMemoryAtOnce(run.Output))) {
      EXPECT_EQ(run.Status, 1);
      return;
    }
    ASSERT_EQ(pieces.size(), pieces_.size()) << "the program did not go on:\n" << EncodeBytes(run.Output);
    EXPECT_EQ(EncodeBytes(pieces[1]), EncodeBytes(pieces_[1])) << "start-up left:\n" << EncodeBytes(pieces[0]);
    EXPECT_EQ(pieces.back(), pieces_.back());
    bool error = false;
    for (const std::string& piece : pieces) error = error || sweep::HoldsError(piece);
    EXPECT_EQ(run.Status, error ? 1 : 0) << EncodeBytes(run.Output);
  }

 private:
  // The edited file is whole; any other file holds its old bytes or what the
  // start without a failure left; no other file is there but one that a
  // fatal end names.
  void CheckFiles(const sweep::SessionRun& run) const {
    const CaseFiles& before = GetParam().Files;
    const bool fatal = IsFatal(run.Output);
    for (const auto& [name, state] : run.Files) {
      if (fatal && run.Output.find(name) != std::string::npos) continue;
      const auto old = before.find(name);
      const auto after = reference_.Files.find(name);
      const bool asBefore = old != before.end() && old->second.Bytes == state.Bytes;
      const bool asAfter = after != reference_.Files.end() && after->second == state;
      EXPECT_TRUE(asBefore || asAfter) << "file " << name << " holds " << EncodeBytes(state.Bytes.substr(0, 80));
    }
    const auto edited = run.Files.find("a.txt");
    if (NoMemoryAtOnce(run.Output)) return;
    ASSERT_NE(edited, run.Files.end()) << "the edited file is gone";
    EXPECT_EQ(EncodeBytes(edited->second.Bytes), EncodeBytes(Text));
  }

  std::vector<std::string> strings_;
  std::string counts_;
  long allocations_ = 0;
  sweep::SessionRun reference_;
  std::vector<std::string> pieces_;

 public:
  const std::string& Counts() const { return counts_; }
  long Allocations() const { return allocations_; }
};

TEST_P(StartUpSweep, EveryFileCallOfStartUpFailsInTurn) {
  long reruns = 0;
  for (const Failure& failure : Failures) {
    const long count = CallsOf(Counts(), failure.Kind);
    reruns += count;
    for (long n = 1; n <= count; ++n) {
      const std::string entry = std::string(failure.Kind) + ":" + std::to_string(n) + ":" + failure.ErrorName;
      SCOPED_TRACE(entry + " of " + std::to_string(count));
      CheckRun(sweep::RunSession(SessionOf(GetParam(), true), {{"VINKX_FAIL_FILE_CALL", entry}}));
      if (HasFatalFailure()) return;
    }
  }
  EXPECT_GT(reruns, 0) << "start-up made no file call";
}

TEST_P(StartUpSweep, EveryAllocationOfStartUpFailsInTurn) {
  ASSERT_GT(Allocations(), 0) << "no allocation counted";
  for (long n = 1; n <= Allocations(); ++n) {
    SCOPED_TRACE("allocation " + std::to_string(n) + " of " + std::to_string(Allocations()));
    CheckRun(sweep::RunSession(SessionOf(GetParam(), true), {{"VINKX_FAIL_ALLOCATION", std::to_string(n)}}));
    if (HasFatalFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(StartUps, StartUpSweep, testing::ValuesIn(StartUps),
                         [](const testing::TestParamInfo<StartUp>& param) { return std::string(param.param.Name); });

}  // namespace
