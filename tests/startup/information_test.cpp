// --help and --version: answered alone or after a launcher's command word,
// without starting the editor (no prompt, no key read, no CR LF at the end);
// with any other argument beside them the editor starts as usual.
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "support/case_table.h"

namespace {

const std::string VersionLine = "vinkx 1.0\n";

struct RequestCase {
  std::vector<std::string> Arguments;
  bool Answered;      // the request is answered instead of starting the editor
  bool AsksForUsage;  // the answer is the usage (else the version line)
};

// The case's name spells its arguments: letters and digits as they are,
// any other character as an underscore, words joined by one.
std::string ArgumentsName(const testing::TestParamInfo<RequestCase>& param) {
  std::string name;
  for (const std::string& word : param.param.Arguments) {
    if (!name.empty()) name += '_';
    for (const char c : word) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  }
  return name;
}

void PrintTo(const RequestCase& c, std::ostream* out) {
  for (const std::string& word : c.Arguments) *out << '[' << word << ']';
}

class InformationRequest : public testing::TestWithParam<RequestCase> {};

TEST_P(InformationRequest, IsAnsweredOnlyWhenAlone) {
  const RequestCase& c = GetParam();
  const RunResult result = RunProgram("", {}, c.Arguments, 10);
  ASSERT_FALSE(result.TimedOut);
  if (!c.Answered) {
    // The editor started: what it shows depends on the arguments.
    EXPECT_NE(result.Output, VersionLine);
    EXPECT_FALSE(result.Output.starts_with("Usage:")) << EncodeBytes(result.Output);
    return;
  }
  EXPECT_EQ(result.Status, 0);
  EXPECT_EQ(result.Error, "");
  if (c.AsksForUsage) {
    EXPECT_TRUE(result.Output.starts_with("Usage: vink ")) << EncodeBytes(result.Output);
    EXPECT_TRUE(result.Output.ends_with("\n") && result.Output.find('\r') == std::string::npos);
    EXPECT_NE(result.Output.find("At the * prompt HELP"), std::string::npos) << "the usage tells of HELP";
  } else {
    EXPECT_EQ(result.Output, VersionLine);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, InformationRequest,
    testing::Values(RequestCase{{"--version"}, true, false}, RequestCase{{"--help"}, true, true},
                    RequestCase{{"vink", "--version"}, true, false}, RequestCase{{"mung", "--help"}, true, true},
                    RequestCase{{"--version", "x"}, false, false}, RequestCase{{"x", "--help"}, false, false},
                    RequestCase{{"vink", "--help", "x"}, false, false},
                    RequestCase{{"make", "--version"}, false, false}, RequestCase{{"--VERSION"}, false, false},
                    RequestCase{{"-h"}, true, true}, RequestCase{{"vink", "-h"}, true, true}),
    ArgumentsName);

}  // namespace
