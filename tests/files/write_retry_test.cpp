// Saves whose writes fail, one write call in each run: after the failure one
// more EC writes out what the buffer and the input still hold, and every file
// then holds exactly what the run without a failure left, so that no text
// was lost on the way and none was written twice.
#include <gtest/gtest.h>

#include <string>

#include "faults/session.h"
#include "support/file_call_counts.h"

namespace {

// The session is made when its test runs: its files are megabytes, which
// every start of the test program would otherwise build.
struct Scenario {
  const char* Name;
  sweep::Session (*Make)();
};

void PrintTo(const Scenario& s, std::ostream* out) { *out << s.Name; }

// `count` pages of numbered lines, each about `size` bytes and ended by a
// form feed but the last.
std::string Pages(int count, std::size_t size) {
  std::string text;
  for (int page = 0; page < count; ++page) {
    const std::size_t end = text.size() + size;
    for (int line = 0; text.size() < end; ++line) {
      text += "page " + std::to_string(page) + " line " + std::to_string(line) + "\n";
    }
    if (page + 1 < count) text += '\f';
  }
  return text;
}

// The same files with the same bytes and modes; a difference names the file
// and its size instead of showing megabytes.
void ExpectSameFiles(const sweep::SessionRun& run, const sweep::SessionRun& reference) {
  EXPECT_EQ(run.Files.size(), reference.Files.size());
  for (const auto& [name, state] : reference.Files) {
    const auto found = run.Files.find(name);
    ASSERT_NE(found, run.Files.end()) << "no file " << name;
    EXPECT_TRUE(found->second == state) << "file " << name << " holds " << found->second.Bytes.size()
                                        << " bytes, not the " << state.Bytes.size() << " expected";
  }
}

class WriteRetry : public testing::TestWithParam<Scenario> {};

TEST_P(WriteRetry, OneMoreECAfterAnyFailedWriteSavesEverything) {
  const sweep::Session session = GetParam().Make();
  const sweep::SessionRun reference = sweep::RunSession(session, {}, "VINKX_COUNT_FILE_CALLS");
  ASSERT_EQ(reference.Status, 0) << reference.Output;
  const long writes = CallsOf(reference.Counts, "write");
  ASSERT_GT(writes, 2) << "the scenario writes too little to fail in the middle";
  for (long n = 1; n <= writes; ++n) {
    SCOPED_TRACE("write " + std::to_string(n) + " of " + std::to_string(writes));
    const sweep::SessionRun run =
        sweep::RunSession(session, {{"VINKX_FAIL_FILE_CALL", "write:" + std::to_string(n) + ":ENOSPC"}});
    ASSERT_EQ(run.Status, 1) << "the failed command string is told at the end: " << run.Output;
    EXPECT_NE(run.Output.find("?UWL"), std::string::npos);
    ExpectSameFiles(run, reference);
  }
}

constexpr char Probe[] = "Z=.=\033\033";
constexpr char Retry[] = "EC\033\033";

sweep::Session LargePages() {
  return {.Files = {{"big.txt", {Pages(3, 1500000) + "\fend\n", 0644}}},
          .Steps = {{"EBbig.txt\033YInew\n\033PPEC\033\033"}, {Retry}},
          .Probe = Probe};
}

sweep::Session SmallPages() {
  return {.Files = {{"small.txt", {Pages(1200, 5000), 0644}}},
          .Steps = {{"EBsmall.txt\033YInew\n\033450P300PEC\033\033"}, {Retry}},
          .Probe = Probe};
}

sweep::Session OneLargePage() {
  return {.Steps = {{"EWnew.txt\033I" + std::string(1000, 'x') + "\033HXA2999<GA>EC\033\033"}, {Retry}},
          .Probe = Probe};
}

const Scenario Scenarios[] = {
    {"LargePages", LargePages},
    {"SmallPages", SmallPages},
    {"OneLargePage", OneLargePage},
};

INSTANTIATE_TEST_SUITE_P(Scenarios, WriteRetry, testing::ValuesIn(Scenarios),
                         [](const testing::TestParamInfo<Scenario>& param) { return std::string(param.param.Name); });

}  // namespace
