// The exit status a caller sees when the command input is not a terminal,
// whichever way the editor ends (the end of the input, EX, ^C^C, ^Z^Z^Z):
// 1 once a command string or the start-up stopped on an error, or when a
// message ends the start-up; 0 otherwise; EG leaves with the status of the
// command it starts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/case_table.h"

namespace {

// Runs the editor once for each row of a table and compares its exit status with the expected one.
// A row gives the arguments, the bytes fed as input, the files put in place and the environment,
// and TellsFailureFromSuccess hands them all to RunProgram. The rows do not depend on each other,
// so a new way of ending needs only a new row.
struct StatusCase {
  const char* Name;
  std::vector<std::string> Arguments;
  // Escape is written in octal, which stops after three digits, so letters may follow it. A \x
  // escape takes in every hex digit after it: a C typed right after \x03 would become part of that
  // byte.
  std::string Input;
  CaseFiles Files;
  std::vector<std::pair<std::string, std::string>> Environment;
  // A string that failed earlier still counts when EX ends the session, giving 1, but EG replaces
  // it: Q followed by EGexit 0 gives 0.
  int Status;
};

// Names the row in failure messages, where the control bytes of its input would be hard to read.
void PrintTo(const StatusCase& c, std::ostream* out) { *out << c.Name; }

// Passed in VINKX_FAIL_FILE_CALL, it makes a write fail with ENOSPC, so a failing save can be
// tested without filling a disk. Both rows that use it save with EX, one from typed input and one
// from cmd.vin.
constexpr char FullDisk[] = "write:1:ENOSPC";

// clang-format off
const StatusCase Cases[] = {
    {"NothingFailed", {}, "Iabc\033\033", {}, {}, 0},
    {"ACommandStringStoppedOnAnError", {}, "Iabc\033\033Q\033\033Z=\033\033", {}, {}, 1},
    {"AFailedSearchThatLeavesAnIterationIsNoError", {}, "Iabc\033J<Sx\033C>\033\033", {}, {}, 0},
    {"ASaveThatFailsAndThenTheEndOfInput", {}, "EWo.txt\033Iabc\033\033EX\033\033", {}, {{"VINKX_FAIL_FILE_CALL", FullDisk}}, 1},
    {"AnEXThatSavesAfterAFailedString", {}, "EWo.txt\033Iabc\033\033Q\033\033EX\033\033", {}, {}, 1},
    {"AnEXAfterNoFailure", {}, "EWo.txt\033Iabc\033\033EX\033\033", {}, {}, 0},
    {"CtrlCTwiceInAStringAfterAFailedString", {}, "Q\033\033\x03\x03\033\033", {}, {}, 1},
    {"CtrlCTwiceAsKeysAfterAFailedString", {}, "Q\033\033\x03\x03", {}, {}, 1},
    {"CtrlZThreeTimesAfterAFailedString", {}, "Q\033\033\x1a\x1a\x1a", {}, {}, 1},
    {"CtrlCTwiceAfterNoFailure", {}, "Iabc\033\033\x03\x03", {}, {}, 0},
    {"AMissingCommandFile", {"mung", "nosuchscript"}, "", {}, {}, 1},
    {"ACommandFileWhoseSaveFails", {"mung", "cmd"}, "", {{"cmd.vin", {"EWo.txt\033Iabc\033EX\033\033", 0644}}},
     {{"VINKX_FAIL_FILE_CALL", FullDisk}}, 1},
    {"ACommandFileThatSaves", {"mung", "cmd"}, "", {{"cmd.vin", {"EWo.txt\033Iabc\033EX\033\033", 0644}}}, {}, 0},
    {"MungWithNothing", {"mung"}, "", {}, {}, 1},
    {"MakeWithNothing", {"make"}, "", {}, {}, 1},
    {"InspectingNothing", {"vink", "/NOMEMORY", "/INSPECT"}, "", {}, {}, 1},
    {"NoCreateOfAMissingFile", {"vink", "/NOCREATE", "missing.txt"}, "", {}, {}, 1},
    {"InspectingAMissingFile", {"vink", "/INSPECT", "missing.txt"}, "", {}, {}, 1},
    {"AnInputPartThatIsMissing", {"vink", "out.txt=missing.txt"}, "", {}, {}, 1},
    {"TheRefusedTerminalOption", {"vink", "/VTEDIT", "a.txt"}, "", {}, {}, 1},
    {"TheRefusedFindOption", {"vink", "/FIND", "a.txt"}, "", {}, {}, 1},
    {"AStartUpWarningIsNoError", {"vink", "new.txt"}, "EK\033\033", {}, {}, 0},
    {"AStartUpThatFails", {"vink", "/NOMEMORY", "no/such/dir.txt"}, "", {}, {}, 1},
    {"StartUpCommandsThatFail", {"vink", "a.txt"}, "", {{"VINK.INI", {"Q", 0644}}, {"a.txt", {"a\n", 0644}}}, {}, 1},
    {"TheStatusOfTheCommandEGStarts", {}, "EGexit 3\033\033", {}, {}, 3},
    {"EGAfterAnErrorKeepsTheCommandsStatus", {}, "Q\033\033EGexit 0\033\033", {}, {}, 0},
    {"AProgramEGCannotFind", {}, "EGdir\033\033", {}, {{"COMSPEC", "./missing"}}, 127},
};
// clang-format on

class ExitStatus : public testing::TestWithParam<StatusCase> {};

TEST_P(ExitStatus, TellsFailureFromSuccess) {
  const StatusCase& c = GetParam();
  const RunResult result = RunProgram(c.Input, c.Environment, c.Arguments, 10, c.Files);
  // Checked first and fatal, because the status of a run that had to be stopped says nothing about
  // how the editor ends.
  ASSERT_FALSE(result.TimedOut) << EncodeBytes(result.Output);
  EXPECT_EQ(result.Status, c.Status) << EncodeBytes(result.Output);
}

// The row's name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ExitStatus, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<StatusCase>& param) { return std::string(param.param.Name); });

}  // namespace
