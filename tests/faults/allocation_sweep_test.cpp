// The allocation sweep: a scenario runs once to count the allocations and
// resizes it makes, then once more for each of them with exactly that one
// failing. Wherever the failure lands the program must not crash or leak,
// must say MEM where the failure stops a command (a page read may instead be
// cut short without a word), must leave the state the probe types as it was
// before the failed command string, and must go on: the check at the end of
// the session computes as in the run that had no failure; no file is lost
// and none is left behind that the run without a failure does not leave.
// (What files hold is the file-call sweep's to check: here the command
// strings after a failure act on what it left, and may write that.) The scenarios make
// few enough allocations (tens) that every one is failed in both builds, the
// sanitizer build included, in a few seconds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "faults/session.h"

namespace {

using sweep::Session;
using sweep::Step;

constexpr char MemoryLine[] = "?MEM   Memory overflow";

struct Scenario {
  const char* Name;
  Session Run;
  // Steps (from 0) that read a page, which a failed resize cuts short
  // without a word. EQ reads its file page by page until the end, so a
  // failure there is made good by the next resize and shows nowhere.
  std::vector<std::size_t> CutPages{};
  bool ReadsPages = false;
};

void PrintTo(const Scenario& s, std::ostream* out) { *out << s.Name; }

// The value a probe that starts with Z= types first.
long FirstNumber(const std::string& piece) { return std::strtol(piece.c_str(), nullptr, 10); }

class AllocationSweep : public testing::TestWithParam<Scenario> {
 protected:
  void SetUp() override {
    const Scenario& s = GetParam();
    strings_ = sweep::CommandStrings(s.Run);
    const sweep::SessionRun reference = sweep::RunSession(s.Run, {}, "VINKX_COUNT_ALLOCATIONS");
    referenceFiles_ = reference.Files;
    ASSERT_EQ(reference.Status, 0) << reference.Output << reference.Error;
    ASSERT_FALSE(sweep::SanitizerReported(reference)) << reference.Error;
    reference_ = sweep::OutputPieces(reference.Output, strings_);
    ASSERT_EQ(reference_.size(), strings_.size() + 1) << "the run without a failure stopped early:\n"
                                                      << EncodeBytes(reference.Output);
    for (const std::string& piece : reference_) ASSERT_FALSE(sweep::HasLine(piece, MemoryLine)) << piece;
    count_ = std::strtol(reference.Counts.c_str(), nullptr, 10);
    ASSERT_GT(count_, 0) << "no allocation counted";
  }

  // The failed run piece by piece against the reference.
  void CheckRun(const sweep::SessionRun& run) const {
    ASSERT_NO_FATAL_FAILURE(sweep::CheckEndedOnItsOwn(run));
    CheckFiles(run);
    const std::vector<std::string> pieces = sweep::OutputPieces(run.Output, strings_);
    const auto hit = sweep::FirstDifference(reference_, pieces);
    if (!hit) {
      EXPECT_TRUE(GetParam().ReadsPages) << "the failure changed nothing the session shows";
      EXPECT_EQ(run.Status, 0);
      return;
    }
    const std::size_t d = *hit;
    ASSERT_LT(d, pieces.size());
    if (run.Status == 1 && pieces.size() == 1) {
      EXPECT_EQ(d, 0u) << "only a failure at start-up ends the program";
      EXPECT_TRUE(sweep::HasLine(pieces[0], MemoryLine)) << EncodeBytes(run.Output);
      EXPECT_EQ(pieces.size(), 1u) << "the program went on after its fatal MEM";
      return;
    }
    // A command string, or the start-up, that stopped on the failure makes
    // the end of the input end the program with status 1.
    EXPECT_EQ(run.Status, sweep::HoldsError(pieces[d]) ? 1 : 0) << EncodeBytes(run.Output);
    CheckFailedPiece(d, pieces);
    ASSERT_EQ(pieces.size(), reference_.size()) << "the program did not go on:\n" << EncodeBytes(run.Output);
    if (d + 1 < pieces.size()) {
      EXPECT_EQ(pieces.back(), reference_.back()) << "the check after the failure";
    }
  }

  long count_ = 0;

 private:
  // The piece the failure hit says MEM; a failed step leaves what the probe
  // before it typed, or what the step names; a cut page leaves less text.
  void CheckFailedPiece(std::size_t d, const std::vector<std::string>& pieces) const {
    const bool isStep = d >= 2 && d % 2 == 0 && d + 1 < reference_.size();
    const std::size_t step = d / 2 - 1;
    const auto& cuts = GetParam().CutPages;
    const bool mayCut = isStep && std::find(cuts.begin(), cuts.end(), step) != cuts.end();
    if (!sweep::HasLine(pieces[d], MemoryLine)) {
      ASSERT_TRUE(mayCut) << "no MEM in output piece " << d << " (0: start-up), where the failure hit:\n"
                          << EncodeBytes(pieces[d]);
      ASSERT_GT(pieces.size(), d + 1);
      EXPECT_LT(FirstNumber(pieces[d + 1].substr(2)), FirstNumber(reference_[d + 1].substr(2)))
          << "a page cut short holds less text";
      return;
    }
    if (!isStep || pieces.size() <= d + 1) return;
    const std::string& after = pieces[d + 1];
    const auto& also = GetParam().Run.Steps[step].AlsoLeaves;
    const bool known = after == pieces[d - 1] || std::find(also.begin(), also.end(), after) != also.end();
    EXPECT_TRUE(known) << "the failed step " << EncodeBytes(strings_[d - 1]) << " left\n  " << EncodeBytes(after)
                       << "\nwhere it found\n  " << EncodeBytes(pieces[d - 1]);
  }

  void CheckFiles(const sweep::SessionRun& run) const {
    const CaseFiles& before = GetParam().Run.Files;
    for (const auto& [name, state] : run.Files) {
      EXPECT_TRUE(before.count(name) == 1 || referenceFiles_.count(name) == 1)
          << "file " << name << " is left behind: " << EncodeBytes(state.Bytes.substr(0, 80));
    }
    for (const auto& [name, file] : before) {
      EXPECT_TRUE(run.Files.count(name) == 1 || referenceFiles_.count(name) == 0) << "file " << name << " is gone";
    }
  }

  std::vector<std::string> strings_;
  std::vector<std::string> reference_;
  std::map<std::string, sweep::FileState> referenceFiles_;
};

TEST_P(AllocationSweep, EveryAllocationFailsInTurn) {
  RecordProperty("Reruns", static_cast<int>(count_));
  for (long n = 1; n <= count_; ++n) {
    SCOPED_TRACE("allocation " + std::to_string(n) + " of " + std::to_string(count_));
    const sweep::SessionRun run = sweep::RunSession(GetParam().Run, {{"VINKX_FAIL_ALLOCATION", std::to_string(n)}});
    CheckRun(run);
    if (HasFatalFailure()) return;
  }
}

// About 300 KB of numbered lines: more than the edit buffer's first block.
std::string LargeText(char page) {
  std::ostringstream text;
  for (int line = 0; line < 12000; ++line) text << page << " line " << line << (line % 7 == 0 ? " foo\n" : " text\n");
  return text.str();
}

std::string PagedFile() { return LargeText('a') + "\f" + LargeText('b') + "\f" + LargeText('c'); }

Session WithFiles(Session s, CaseFiles files) {
  s.Files = std::move(files);
  return s;
}

// Two short names and enough long ones that the list of matches grows twice.
CaseFiles ManyMatches() {
  CaseFiles files{{"a1.txt", {"1"}}, {"a2.txt", {"2"}}, {"b.txt", {"3"}}};
  for (int k = 10; k < 90; ++k) files["a" + std::string(64, 'x') + std::to_string(k) + ".txt"] = {"long"};
  return files;
}

// The start-up commands set a number and a text; the memory file names the
// file edited last.
CaseFiles StartUpFiles() {
  return {{"VINK.INI", {"5UA @^UB/init text/"}}, {"vink0.tmp", {"a.txt"}}, {"a.txt", {"alpha\nbeta\n"}}};
}
constexpr char StartUpProbe[] = "Z=HT\x01|\x01QA=:GB\033\033";

// clang-format off
const Scenario Scenarios[] = {
    {"Editing",
     WithFiles({.Steps = {{"Ihello world\nsecond line\nthird\n\033\033"},
                          {"0J6C5D\033\033"},
                          {"Ithere\033\033"},
                          {"0JLK\033\033"},
                          {"EQAbig.txt\033\033"},
                          {"ZJGA\033\033"},
                          {"-9000C5000D\033\033"},
                          {"0J2L-3R4D\033\033"},
                          {"HXB\033\033"}},
                .Probe = "Z=.=0TT\033\033"},
               {{"big.txt", {LargeText('x')}}}),
     {}, true},
    {"CommandStringLongerThanTheBuffer",
     {.Steps = {{"Ishort\033\033"}, {"I" + std::string(30000, 'x') + "\033\033"}, {"0,1XA\033\033"}},
      .Probe = "Z=QA=:GA\033\033"}},
    {"RegistersAndPushDownList",
     {.Steps = {{"Ifirst line\nsecond line\n\033\033"},
                {"0J1XA\033\033"},
                {"[A\033\033"},
                {"^UAreplaced text\033\033", {"\nfirst line\nsecond line\n|||0\n"}},
                {"0J:1XA\033\033"},
                {"]A\033\033"},
                {"GA\033\033"},
                {"7UA[A\033\033", {"\nfirst line\nfirst line\nsecond line\n|first line\n||7\n"}},
                {"[B]B]A\033\033"},
                {"HXB\033\033"},
                {"0J:2XB\033\033"},
                {"GB\033\033"}},
      .Probe = "HT\x01|\x01:GA\x01|\x01:GB\x01|\x01QA=\033\033"}},
    {"MacrosWithLocalSets",
     {.Steps = {{"@^UM/@^U.A|inner|G.A 3U.B/\033\033"},
                {"MM\033\033"},
                {":MM\033\033"},
                {"@^UN/MM Q.B=/\033\033"},
                {"MN\033\033"},
                {"^U.Ctop\033\033"},
                {":MN G.C\033\033"}},
      .Probe = "Z=HT\x01|\x01Q.B=\033\033"}},
    {"SearchAndReplace",
     WithFiles({.Steps = {{"ERs.txt\033EWout.txt\033\033"},
                          {"Y\033\033"},
                          {"Sfoo\033\033"},
                          {"FSfoo\033barbaz\033\033"},
                          {"-Sline\033\033"},
                          {"ZJ-FSa line\033new line\033\033"},
                          {"FNfoo\033quux\033\033"},
                          {"0J:Sqqq\033\033"}},
                .Probe = "Z=.=0TT\033\033"},
               {{"s.txt", {"a line foo\nb line\nc foo foo\n\fnext page\nd foo\n"}}})},
    {"RegisterFiles",
     WithFiles({.Steps = {{"EQAq.txt\033\033"},
                          {"GA\033\033"},
                          {"E%Aout.txt\033\033"},
                          {"EQBout.txt\033\033"},
                          {":E%Bq.txt\033\033"},
                          {"EQCbig.txt\033\033"}},
                .Probe = "Z=:GA\x01|\x01:GB\x01|\x01\033\033"},
               {{"q.txt", {"register\ntext\f\nafter a form feed\n"}}, {"big.txt", {LargeText('y')}}}),
     {}, true},
    {"PageReading",
     WithFiles({.Steps = {{"EBp.txt\033\033"},
                          {"Y\033\033"},
                          {"A\033\033"},
                          {"HK\033\033"},
                          {"P\033\033"},
                          {"EC\033\033"},
                          {"ERp.txt\033\033"},
                          {"Y\033\033"},
                          {"5:A\033\033"}},
                .Probe = "Z=.=^E=^N=\033\033"},
               {{"p.txt", {PagedFile()}}}),
     {1, 2, 4, 5, 7, 8}, true},
    {"CommandFiles",
     WithFiles({.Steps = {{"EIcmd\033\033", {"\n10\nfrom file |0\n", "\n10\nfrom file |2\n"}},
                          {"EIouter.vin\033\033", {"\n20\nfrom file from file |2\n"}}}, .Probe = "Z=HT\x01|\x01QA=\033\033"},
               {{"cmd.vin", {"Ifrom file \033\0332UA\033\033@^UB/text/\033\033"}}, {"outer.vin", {"EIcmd\033\033GB\033\033"}}})},
    {"DirectorySearch",
     WithFiles({.Steps = {{"ENa*.txt\033\033"}, {":EN\033\"SG*I,\033'\033\033"}, {":EN\033\"SG*I,\033'\033\033"}, {":EN\033=\033\033"}},
                .Probe = "HT\033\033"},
               ManyMatches())},
    {"StartUpFromTheMemoryFile",
     {.Files = StartUpFiles(), .Arguments = {"vink"}, .Steps = {{"EC\033\033"}}, .Probe = StartUpProbe},
     {},
     true},
    {"StartUpWithANewFile",
     {.Files = StartUpFiles(), .Arguments = {"vink", "new.txt"}, .Steps = {{"Itext\033EC\033\033"}}, .Probe = StartUpProbe}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Scenarios, AllocationSweep, testing::ValuesIn(Scenarios),
                         [](const testing::TestParamInfo<Scenario>& param) { return std::string(param.param.Name); });

}  // namespace
