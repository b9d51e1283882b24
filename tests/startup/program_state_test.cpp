// The two resets: a command text begins at top level with empty levels, and
// after a run the whole state goes back to the values of a fresh start.
#include <gtest/gtest.h>

#include <string>

#include "base/command_text.h"
#include "base/file_name.h"
#include "base/macro_stack.h"
#include "base/mode_flags.h"
#include "base/search_string.h"
#include "buffer/edit_buffer.h"
#include "core/core_state.h"
#include "core/dispatch.h"
#include "errors/errors.h"
#include "files/recovery.h"
#include "input/input_state.h"
#include "interpreter/interpreter.h"
#include "interpreter/macros.h"
#include "qregisters/qregisters.h"
#include "search/search_state.h"
#include "startup/start_up.h"
#include "terminal/terminal.h"

namespace {

void Ignore(const void*, std::size_t) {}

// The end pointer names the last byte, not one past it, so the text must hold at least one byte. A
// temporary passed as text lives until the caller's full expression ends, which covers the whole
// run.
Result RunText(const std::string& text) {
  const auto* start = reinterpret_cast<const unsigned char*>(text.data());
  BeginCommandText(start, start + text.size() - 1);
  return RunCommandText();
}

}  // namespace

TEST(ProgramState, ACommandTextBeginsAtTopLevelWithEmptyLevels) {
  static const unsigned char text[] = "1+2";
  Core.ExprBase = 3;
  Core.ExprTop = 5;
  Core.LoopBase = 1;
  Core.LoopTop = 2;
  Core.ModifierFlags = ColonFlag | AtSignFlag;
  Macros.MacroDepth = 4;
  // text + 2 is the '2', the last character of the command; the literal's terminating zero stays
  // outside the range.
  BeginCommandText(text, text + 2);
  EXPECT_EQ(Command.CommandStart, text);
  EXPECT_EQ(Command.CommandCursor, text);
  EXPECT_EQ(Command.CommandEnd, text + 2);
  EXPECT_EQ(Macros.MacroDepth, -1);
  EXPECT_EQ(Core.ModifierFlags, 0);
  EXPECT_EQ(Core.LoopBase, -1);
  EXPECT_EQ(Core.LoopTop, -1);
  EXPECT_EQ(Core.ExprBase, -1);
  EXPECT_EQ(Core.ExprTop, -1);
}

// The run changes the radix, flags, registers, the push-down list, the
// search string and the buffer, and leaves an error behind; an end would
// have kept the unsaved text once.
TEST(ProgramState, TheResetAfterARunGivesTheValuesOfAFreshStart) {
  TerminalSinkForTests = &Ignore;
  SetConsoleMode();
  AllocateWorkAreas();
  // The literal is split after \x15 because a hexadecimal escape takes every hexadecimal digit
  // that follows: joined, \x15 and B would be read as one number. The spaces after \x1b before 0
  // and 5 end the escape in the same way.
  ASSERT_TRUE(RunText("Iabc\x1b 0J Sb\x1b 5UA \x15"
                      "Bxyz\x1b [A 3ED 2EV 1EH 16\x12")
                  .Done());
  // These values must differ from the fresh ones first, or the checks after the reset would pass
  // without proving anything. A depth of 0 means one entry, as -1 is empty.
  ASSERT_EQ(ModeFlags.ED, 3);
  ASSERT_EQ(Core.Radix, 16);
  ASSERT_EQ(QRegisters.QRegisterStackDepth, 0);
  ASSERT_TRUE(EditBuffer.TextChanged);
  ASSERT_FALSE(RunText("Sq\x1b").Done());
  ASSERT_NE(Errors.LastError, -1);
  // Set by hand, so that the last checks can see the reset clear them.
  Recovery.UnsavedTextKept = Recovery.RecoveryFileWritten = true;
  // The releases run while the state still describes what the run left; the reset then overwrites
  // that state.
  EmptyAllQRegisters();
  ReleaseMacroFrames();
  ReleaseWorkAreas();
  ResetProgramState();
  // The sink is a global that outlives this test, so it is put back here for the tests that follow
  // in the same process.
  TerminalSinkForTests = nullptr;

  EXPECT_EQ(Command.CommandBuffer, nullptr);
  EXPECT_EQ(Command.CommandStringFailed, false);
  EXPECT_EQ(Core.Radix, 10);
  EXPECT_EQ(Core.ExprTop, -1);
  EXPECT_EQ(ModeFlags.ED, 0);
  EXPECT_EQ(ModeFlags.EH, 0);
  EXPECT_EQ(ModeFlags.EV, 0);
  // Not every fresh value is zero: this one is -1, the radix 10 and TextCaseMode 1, so filling the
  // state with zeros would fail here.
  EXPECT_EQ(ModeFlags.EU, -1);
  EXPECT_EQ(ModeFlags.ET, 0);
  EXPECT_EQ(QRegisters.GlobalQRegisters[QRegisterIndex('A')].Number, 0);
  EXPECT_EQ(QRegisters.GlobalQRegisters[QRegisterIndex('B')].TextStart, nullptr);
  EXPECT_EQ(QRegisters.QRegisterStackDepth, -1);
  EXPECT_EQ(QRegisters.CurrentQRegister, nullptr);
  EXPECT_EQ(SearchArea.SearchStringLength, 0U);
  EXPECT_EQ(SearchArea.TextCaseMode, 1);
  EXPECT_EQ(FileName.FileNameLength, 0U);
  EXPECT_EQ(EditBuffer.Block, nullptr);
  EXPECT_EQ(EditBuffer.LastStringLength, 0);
  EXPECT_FALSE(EditBuffer.TextChanged);
  EXPECT_EQ(Errors.LastError, -1);
  EXPECT_FALSE(Searching.SearchFound);
  EXPECT_FALSE(Recovery.UnsavedTextKept);
  EXPECT_FALSE(Recovery.RecoveryFileWritten);
  EXPECT_EQ(Input.WritePosition, -1);
}
