// What a report shows at each EH verbosity, the explanation and the command
// text it may add, and the last error it records.
#include <cstddef>
#include <string>

#include "base/command_text.h"
#include "base/macro_stack.h"
#include "base/mode_flags.h"
#include "errors/errors.h"
#include "typeout/terminal_capture.h"

namespace {

// Each test sets the verbosity or the command text, makes a report, and compares what the terminal
// capture holds with the expected lines; several also check Errors.LastError. The command pointers
// and the last error are shared by the whole program, so the fixture saves the pointers before a
// test and puts them back after it, and sets the last error to -1 at both ends.
class ReportTest : public TerminalTest {
 protected:
  void SetUp() override {
    TerminalTest::SetUp();
    Errors.LastError = -1;
    savedStart_ = Command.CommandStart;
    savedCursor_ = Command.CommandCursor;
  }
  void TearDown() override {
    Command.CommandStart = savedStart_;
    Command.CommandCursor = savedCursor_;
    Errors.LastError = -1;
    TerminalTest::TearDown();
  }

  // The command text an error was found in, with the cursor that many bytes into it.
  void InCommand(const std::string& text, std::ptrdiff_t cursor) {
    // The text is copied into the fixture because the command pointers go on pointing into it
    // after the caller's temporary string is gone.
    command_ = text;
    Command.CommandStart = Bytes(command_);
    Command.CommandCursor = Command.CommandStart + cursor;
  }

 private:
  std::string command_;
  const unsigned char* savedStart_ = nullptr;
  const unsigned char* savedCursor_ = nullptr;
};

const std::string IllegalLine = "?ILL   Illegal command \"<^G>\"";
const std::string IllegalExplanation =
    "An attempt has been made to execute an invalid VINK\r\n"
    "command.\r\n";

// The low two bits choose the form: 1 gives the code alone, 2 the line, 3 the line with its
// explanation, and 0 acts like 2. So 9, which is 8 + 1, shows the same as 1.
TEST_F(ReportTest, VerbosityFollowsTheLowBitsOfEh) {
  // clang-format off
  const struct {
    int16_t Eh;
    std::string Shown;
  } cases[] = {
      {0, IllegalLine + "\r\n"},
      {1, "?ILL\r\n"},
      {2, IllegalLine + "\r\n"},
      {3, IllegalLine + "\r\n" + IllegalExplanation + "\r\n"},
      {8, IllegalLine + "\r\n"},  // bits above the first three change nothing
      {9, "?ILL\r\n"},
  };
  // clang-format on
  for (const auto& c : cases) {
    ModeFlags.EH = c.Eh;
    ReportErrorWithChar(ILL, 7);
    EXPECT_EQ(Output(), OwnLines(c.Shown)) << "EH " << c.Eh;
    EXPECT_EQ(Errors.LastError, ILL);
  }
}

TEST_F(ReportTest, ACodeWithoutExplanationLeavesAnEmptyLineAtLevel3) {
  ModeFlags.EH = 3;
  ReportErrorWithString(SYS, "Permission denied");
  EXPECT_EQ(Output(), OwnLines("?SYS   Permission denied\r\n\r\n"));
}

TEST_F(ReportTest, EhBit4TypesTheCommandUpToTheError) {
  // The cursor stands on the byte 16 that caused the error, so only the three characters before it
  // are typed, followed by a question mark.
  InCommand("6EH\x10\x1b\x1b", 3);
  ModeFlags.EH = 6;
  ReportErrorWithChar(ILL, 16);
  EXPECT_EQ(Output(), OwnLines("?ILL   Illegal command \"<^P>\"\r\n6EH?\r\n"));
  // 5 is 4 + 1: the code alone, then the command text. With the cursor at the start that text is
  // empty and only the question mark remains.
  ModeFlags.EH = 5;
  Command.CommandCursor = Command.CommandStart;
  ReportError(NAE);
  EXPECT_EQ(Output(), OwnLines("?NAE\r\n?\r\n"));
}

TEST_F(ReportTest, ShowErroneousCommandUsesTheTypedNotation) {
  // The cursor is past the ESC, so Q is not shown. With EU at 0 the small a appears as an
  // apostrophe and a capital, the backspace as ^H and the ESC as a dollar sign.
  InCommand("aB\b\033Q", 4);
  ModeFlags.EU = 0;
  ShowErroneousCommand();
  EXPECT_EQ(Output(), OwnLines("'AB^H$?\r\n"));
}

TEST_F(ReportTest, ReportErrorShowsTheTableTextAsItIs) {
  ReportError(NAB);
  EXPECT_EQ(Output(), OwnLines("?NAB   No argument before ^_ \r\n"));
  EXPECT_EQ(Errors.LastError, NAB);
  ReportError(MAP);
  EXPECT_EQ(Output(), OwnLines("?MAP   Missing '\r\n"));
}

TEST_F(ReportTest, UnterminatedDependsOnTheMacroDepth) {
  const int saved = Macros.MacroDepth;
  // A depth of -1 gives the message for a command, and 0 already counts as inside a macro.
  Macros.MacroDepth = -1;
  ReportUnterminated();
  EXPECT_EQ(Output(), OwnLines("?UTC   Unterminated command\r\n"));
  Macros.MacroDepth = 0;
  ReportUnterminated();
  EXPECT_EQ(Output(), OwnLines("?UTM   Unterminated macro\r\n"));
  EXPECT_EQ(Errors.LastError, UTM);
  Macros.MacroDepth = saved;
}

TEST_F(ReportTest, ShowExplanationTypesEachLineAfterAnEmptyOne) {
  ShowExplanation(XAB);
  EXPECT_EQ(Output(), OwnLines("\r\nExecution of VINK was aborted. This is usually due to\r\n"
                               "the typing of <CTRL/C>.\r\n"));
  // A code outside the table has no explanation, which leaves just the empty line.
  ShowExplanation(-1);
  EXPECT_EQ(Output(), OwnLines("\r\n"));
}

// The order of the codes matters: one with an explanation must come before SYS, one without it at
// SYS or after.
TEST(ErrorTable, EveryCodeBeforeSysHasAnExplanationAndNoneFrom) {
  for (int code = 0; code < ErrorCodeCount; ++code) {
    const std::string explanation = ErrorExplanation(static_cast<ErrorCode>(code));
    EXPECT_EQ(explanation.empty(), code >= SYS) << ErrorText(static_cast<ErrorCode>(code));
  }
}

}  // namespace
