// The command buffer at the prompt: it starts at 20000 bytes and grows for a
// longer string as far as the text limit allows. A string past the limit is
// refused with MEM: its keys are read to its two terminators and shown, none
// of them edits it or starts a string of its own, and the editor goes on.
// Keys that are taken back again (rubout, the space after an invalid VT200
// sequence) count as the rules say.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "support/case_table.h"

namespace {

constexpr std::size_t BufferSize = 20000;
constexpr std::size_t Limit = 30000;
const std::string Refused = "\n?MEM   Memory overflow\n";
using Environment = std::vector<std::pair<std::string, std::string>>;
const Environment AtTheLimit = {{"VINKX_TEXT_LIMIT", std::to_string(Limit)}};
const std::string VtModeOn = "0,24576ET\x1b\x1b";
const std::string VtModeOnEcho = "*0,24576ET$$\n";

std::string Repeat(const std::string& piece, std::size_t times) {
  std::string text;
  for (std::size_t i = 0; i < times; ++i) text += piece;
  return text;
}

const std::string InvalidSequenceHelp =
    "\n\n\tInvalid escape sequence.\n\n"
    "\tThe 16384 bit of the ET flag is set,  which means\n"
    "\tthat you are in VT200 mode.  In this mode,  the\n"
    "\tescape character is not used to terminate commands.\n"
    "\tIt is used to introduce escape sequences.  This\n"
    "\tallows the function keys to take on meanings.  The\n"
    "\taccent grave (`) character is the command terminator.\n"
    "\tIf you want to turn off VT200 mode,  say 16384,0ET``\n"
    "\tNote that the recognition of accent grave as a\n"
    "\tcommand terminator is controlled by the 8192 bit\n"
    "\tof the ET flag,  separate from the VT200 bit.\n\n"
    "\tThere may be a part of the unrecognized escape\n"
    "\tsequence in the command string.  The last line of\n"
    "\tthe command string is shown to help you recover.\n";

struct LimitCase {
  const char* Name;
  std::string Input;
  std::string Output;
  Environment Variables = {};
};

// Googletest finds this overload through the namespace of LimitCase, so it must stay beside the
// type. Failure messages then show the short name, not the fields with their thousands of bytes.
void PrintTo(const LimitCase& c, std::ostream* out) { *out << c.Name; }

class CommandBufferLimit : public testing::TestWithParam<LimitCase> {};

TEST_P(CommandBufferLimit, EndsAsExpected) {
  const LimitCase& c = GetParam();
  const RunResult result = RunProgram(c.Input, c.Variables, {}, 20);
  ASSERT_FALSE(result.TimedOut);
  const std::size_t tail = result.Output.size() > 80 ? result.Output.size() - 80 : 0;
  EXPECT_TRUE(result.Output == c.Output) << "output ends with " << EncodeBytes(result.Output.substr(tail));
  const bool refused = c.Output.find(Refused) != std::string::npos;
  EXPECT_EQ(result.Status, refused ? 1 : 0) << "the end of the keys tells of a refused string";
}

INSTANTIATE_TEST_SUITE_P(
    Input, CommandBufferLimit,
    testing::Values(
        LimitCase{"StringThatFillsTheBufferRuns", Repeat(" ", BufferSize - 2) + "\x1b\x1b",
                  "*" + Repeat(" ", BufferSize - 2) + "$$\n*"},
        LimitCase{"TerminatorOnePastTheFirstSizeRuns", Repeat(" ", BufferSize - 1) + "\033\0331=\033\033",
                  "*" + Repeat(" ", BufferSize - 1) + "$$\n*1=$$\n1\n*"},
        LimitCase{"AStringOfManyTimesTheFirstSizeRuns", "I" + Repeat("pasted text ", 6000) + "\x1bZ=\x1b\x1b",
                  "*I" + Repeat("pasted text ", 6000) + "$Z=$$\n72000\n*"},
        LimitCase{"RubbedOutKeysDoNotCount", Repeat("A\x08", BufferSize) + "\x1b\x1b",
                  "*" + Repeat("A\x08 \x08", BufferSize) + "$$\n*"},
        LimitCase{"SpaceAfterAnInvalidSequenceIsStoredPastTheFirstSize",
                  VtModeOn + "I" + Repeat("A", BufferSize - 2) + "\x1b[D``Z=``",
                  VtModeOnEcho + "*I" + Repeat("A", BufferSize - 2) + InvalidSequenceHelp + "``\n*Z=``\n" +
                      std::to_string(BufferSize) + "\n*"},
        LimitCase{"StringThatReachesTheTextLimitRuns", Repeat(" ", Limit - 2) + "\033\0331=\033\033",
                  "*" + Repeat(" ", Limit - 2) + "$$\n*1=$$\n1\n*", AtTheLimit},
        LimitCase{"TerminatorPastTheTextLimitIsRefusedAndEndsTheString", Repeat(" ", Limit - 1) + "\033\0331=\033\033",
                  "*" + Repeat(" ", Limit - 1) + "$$" + Refused + "*1=$$\n1\n*", AtTheLimit},
        LimitCase{"RefusedStringIsReadToItsEndAndNothingOfItRuns",
                  "I" + Repeat("x", Limit) + "\x1bZ=\x1b\x1bZ=\x1b\x1b",
                  "*I" + Repeat("x", Limit) + "$Z=$$" + Refused + "*Z=$$\n0\n*", AtTheLimit},
        LimitCase{"NoKeyEditsARefusedString",
                  Repeat(" ", Limit) + "\x08\x15\x07\x07\x03\x03\x1a\x1a\x1a\033\0331=\033\033",
                  "*" + Repeat(" ", Limit) + "^U\x07^G\x07^G^C^C^Z^Z^Z$$" + Refused + "*1=$$\n1\n*", AtTheLimit},
        LimitCase{"RefusedStringEndsAtTwoGravesInVt200Mode", VtModeOn + Repeat(" ", Limit) + "\x1b[A`\x1b[B``1=``",
                  VtModeOnEcho + "*" + Repeat(" ", Limit) + "$[A`$[B``" + Refused + "*1=``\n1\n*", AtTheLimit}),
    [](const testing::TestParamInfo<LimitCase>& param) { return std::string(param.param.Name); });

// A paste far longer than the first size, into a new file after an edit:
// the file holds the edit and the whole paste.
TEST(LongPaste, IsSavedWithTheEditBeforeIt) {
  const std::string paste = Repeat("pasted text ", 3000);
  const RunResult result =
      RunProgram("ZJIfirst\n\033\033I" + paste + "\033\033EX\033\033", {}, {"vink", "/NOMEMORY", "f.txt"}, 20);
  ASSERT_FALSE(result.TimedOut);
  EXPECT_EQ(result.Status, 0);
  ASSERT_EQ(result.Files.count("f.txt"), 1u);
  EXPECT_TRUE(result.Files.at("f.txt") == "first\n" + paste) << result.Files.at("f.txt").size() << " bytes";
}

}  // namespace
