// The 20000-byte command buffer at the prompt: strings that fill it exactly
// run, one key more ends the program, and keys that are taken back again
// (rubout, the space after an invalid VT200 sequence) count as the rules say.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "support/case_table.h"

namespace {

constexpr std::size_t BufferSize = 20000;
constexpr const char* Overflow = "command buffer overflow\r\n";
// 24576 is 16384 + 8192, the VT200 bit and the accent grave terminator bit that the help text
// below names. The string itself still ends with two escapes, because the new mode holds only once
// it has run.
const std::string VtModeOn = "0,24576ET\x1b\x1b";
// The prompt, then the echo of the keys, where each escape shows as a dollar sign.
const std::string VtModeOnEcho = "*0,24576ET$$\r\n";

std::string Repeat(const std::string& piece, std::size_t times) {
  std::string text;
  for (std::size_t i = 0; i < times; ++i) text += piece;
  return text;
}

const std::string InvalidSequenceHelp =
    "\r\n\n\tInvalid escape sequence.\r\n\n"
    "\tThe 16384 bit of the ET flag is set,  which means\r\n"
    "\tthat you are in VT200 mode.  In this mode,  the\r\n"
    "\tescape character is not used to terminate commands.\r\n"
    "\tIt is used to introduce escape sequences.  This\r\n"
    "\tallows the function keys to take on meanings.  The\r\n"
    "\taccent grave (~) character is the command terminator.\r\n"
    "\tIf you want to turn off VT200 mode,  say 16384,0ET``\r\n"
    "\tNote that the recognition of accent grave as a\r\n"
    "\tcommand terminator is controlled by the 8192 bit\r\n"
    "\tof the ET flag,  separate from the VT200 bit.\r\n\n"
    "\tThere may be a part of the unrecognized escape\r\n"
    "\tsequence in the command string.  The last line of\r\n"
    "\tthe command string is shown to help you recover.\r\n";

struct LimitCase {
  const char* Name;
  std::string Input;
  std::string Output;
  int Status;
};

// Googletest finds this overload through the namespace of LimitCase, so it must stay beside the
// type. Failure messages then show the short name, not the fields with their thousands of bytes.
void PrintTo(const LimitCase& c, std::ostream* out) { *out << c.Name; }

class CommandBufferLimit : public testing::TestWithParam<LimitCase> {};

// The comparison is a plain truth test, since an equality check would print both strings of 20000
// bytes or more on failure.
TEST_P(CommandBufferLimit, EndsAsExpected) {
  const LimitCase& c = GetParam();
  const RunResult result = RunProgram(c.Input, {}, {}, 20);
  ASSERT_FALSE(result.TimedOut);
  // The size is tested first because the subtraction is unsigned: an output of 50 bytes would wrap
  // around, and substr would throw.
  const std::size_t tail = result.Output.size() > 80 ? result.Output.size() - 80 : 0;
  EXPECT_TRUE(result.Output == c.Output) << "output ends with " << EncodeBytes(result.Output.substr(tail));
  EXPECT_EQ(result.Status, c.Status);
}

// The terminators count towards the limit: 19998 spaces and two escapes make exactly 20000 bytes
// and run, while with 19999 spaces the first escape is still echoed and the second overflows. The
// key that overflows is not echoed, so 20001 letters show 20000. Rubbing out gives the place back,
// so 40000 keys leave the buffer empty. In the last case nothing typed after the X is echoed. Each
// overflow expects status 1. The names become parts of test names, so they must be unique and hold
// no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Input, CommandBufferLimit,
    testing::Values(
        LimitCase{"StringThatFillsTheBufferRuns", Repeat(" ", BufferSize - 2) + "\x1b\x1b",
                  "*" + Repeat(" ", BufferSize - 2) + "$$\r\n*\r\n", 0},
        LimitCase{"TerminatorOnePastTheEndOverflows", Repeat(" ", BufferSize - 1) + "\x1b\x1b",
                  "*" + Repeat(" ", BufferSize - 1) + "$" + Overflow + "\r\n", 1},
        LimitCase{"OneKeyMoreThanTheBufferHoldsOverflows", Repeat("A", BufferSize + 1),
                  "*" + Repeat("A", BufferSize) + Overflow + "\r\n", 1},
        LimitCase{"RubbedOutKeysDoNotCount", Repeat("A\x08", BufferSize) + "\x1b\x1b",
                  "*" + Repeat("A\x08 \x08", BufferSize) + "$$\r\n*\r\n", 0},
        LimitCase{"SpaceAfterAnInvalidSequenceIsNotStoredPastTheEnd",
                  VtModeOn + Repeat("A", BufferSize - 1) + "\x1bX",
                  VtModeOnEcho + "*" + Repeat("A", BufferSize - 1) + InvalidSequenceHelp + Overflow + "\r\n",
                  1},
        LimitCase{"SpaceAfterAnInvalidSequenceTakesTheLastPosition",
                  VtModeOn + Repeat("A", BufferSize - 2) + "\x1bX\x07\x07``",
                  VtModeOnEcho + "*" + Repeat("A", BufferSize - 2) + InvalidSequenceHelp + Overflow + "\r\n",
                  1}),
    [](const testing::TestParamInfo<LimitCase>& info) { return std::string(info.param.Name); });

}  // namespace
