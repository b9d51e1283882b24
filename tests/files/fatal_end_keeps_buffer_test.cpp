// A close or a delete that fails so badly that the editor ends keeps the
// changed text of the buffer in a recovery file it names, as a hang-up does,
// instead of ending with that text gone.
#include <gtest/gtest.h>

#include <string>

#include "faults/session.h"

namespace {

struct FatalEnd {
  const char* Name;
  const char* Failure;
  const char* Keys;
  const char* Message;
};

void PrintTo(const FatalEnd& f, std::ostream* out) { *out << f.Name; }

class FatalEndKeepsBuffer : public testing::TestWithParam<FatalEnd> {};

TEST_P(FatalEndKeepsBuffer, TheChangedTextIsInTheFileItNames) {
  const sweep::Session session = {
      .Files = {{"in.txt", {"old\n", 0644}}}, .Steps = {{GetParam().Keys}}, .Probe = "Z=\e\e"};
  const sweep::SessionRun run = sweep::RunSession(session, {{"VINKX_FAIL_FILE_CALL", GetParam().Failure}});
  ASSERT_EQ(run.Status, 1) << run.Output;
  EXPECT_NE(run.Output.find(GetParam().Message), std::string::npos) << run.Output;
  const std::string lead = "% The text of the buffer is kept in ";
  const std::size_t at = run.Error.find(lead);
  ASSERT_NE(at, std::string::npos) << "no recovery file named on standard error: " << run.Error;
  const std::size_t start = at + lead.size();
  const std::string name = run.Error.substr(start, run.Error.find("\r\n", start) - start);
  const auto kept = run.Files.find(name);
  ASSERT_NE(kept, run.Files.end()) << "no file " << name;
  EXPECT_EQ(kept->second.Bytes, "old\nnew text\n");
}

const FatalEnd FatalEnds[] = {
    {"a failed delete of discarded output",
     "unlink:1:EACCES", "ERin.txt\eEWout.txt\eYZJInew text\n\eEK\e\e", "?UCD   "},
    {"a failed close of the input another ER replaces",
     "close:1:EIO", "ERin.txt\eYZJInew text\n\eERin.txt\e\e", "?UCI   "},
};

INSTANTIATE_TEST_SUITE_P(Ends, FatalEndKeepsBuffer, testing::ValuesIn(FatalEnds));

}  // namespace
