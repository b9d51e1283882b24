// W's forms: where the terminal is no scope it leaves its arguments, marked
// as its own; at a scope it reads and sets the window's parameters, and its
// plain forms bring the window up to date and leave nothing.
#include "screen/window_command.h"
#include "core/core_state.h"
#include "core/dispatch.h"
#include "core/expression.h"
#include "screen/screen.h"
#include "typeout/terminal_capture.h"

namespace {

class WindowCommandTest : public TerminalTest {
 protected:
  void SetUp() override {
    TerminalTest::SetUp();
    BeginCommandText(nullptr, nullptr);
  }
  static void AtAScope() { ModeFlags.ET = static_cast<int16_t>(InitialET | EtReadOnly512); }
  // Pushes the arguments and the modifiers of one W and runs it.
  static Result RunW(std::initializer_list<int32_t> arguments, unsigned char modifiers) {
    if (arguments.size() == 2) {
      Core.MArg = *arguments.begin();
      modifiers |= CommaFlag;
    }
    if (arguments.size() > 0) {
      EXPECT_TRUE(PushNumber(*(arguments.end() - 1)).Done());
    }
    Core.ModifierFlags = modifiers;
    return CmdW();
  }
};

TEST_F(WindowCommandTest, WhereTheTerminalIsNoScopeTheArgumentStaysMarked) {
  EXPECT_TRUE(RunW({3}, ColonFlag).Done());
  EXPECT_EQ(Core.ModifierFlags, 0);
  ASSERT_EQ(Core.ExprTop, 0);
  EXPECT_EQ(Core.ExprStack[0].Value, 3);
  EXPECT_EQ(Core.ExprStack[0].Kind, WindowValueKind);
  EXPECT_EQ(Output(), "");
}

TEST_F(WindowCommandTest, AnOperatorMakesTheMarkedValueAPlainOne) {
  EXPECT_TRUE(RunW({2}, ColonFlag).Done());
  ASSERT_TRUE(PushNumber('+', OperatorKind).Done());
  ASSERT_TRUE(PushNumber(4).Done());
  ASSERT_EQ(Core.ExprTop, 0);
  EXPECT_EQ(Core.ExprStack[0].Value, 6);
  EXPECT_EQ(Core.ExprStack[0].Kind, OperandKind);
}

TEST_F(WindowCommandTest, AtAScopeAColonReadsAParameter) {
  AtAScope();
  for (int32_t m = -1; m <= ScreenParameterCount; ++m) {
    EmptyLevel();
    EXPECT_TRUE(RunW({m}, ColonFlag).Done());
    ASSERT_EQ(Core.ExprTop, 0);
    EXPECT_EQ(Core.ExprStack[0].Value, ScreenParameter(m)) << m;
    EXPECT_EQ(Core.ExprStack[0].Kind, WindowValueKind);
  }
  EXPECT_EQ(ScreenParameter(-1), 0);
  EXPECT_EQ(ScreenParameter(ScreenParameterCount), 0);
}

TEST_F(WindowCommandTest, AtAScopeAPairSetsAParameterAndGivesWhatIsInForce) {
  AtAScope();
  const int32_t before = ScreenParameter(3);
  EXPECT_TRUE(RunW({1, 3}, ColonFlag).Done());
  EXPECT_EQ(Core.ModifierFlags, 0);
  ASSERT_EQ(Core.ExprTop, 0);
  EXPECT_EQ(Core.ExprStack[0].Value, ScreenParameter(3));
  EXPECT_EQ(Core.ExprStack[0].Kind, WindowValueKind);
  EmptyLevel();
  EXPECT_TRUE(RunW({before, 3}, ColonFlag).Done());
  EXPECT_EQ(ScreenParameter(3), before);
}

TEST_F(WindowCommandTest, AtAScopeThePlainFormsLeaveNothing) {
  AtAScope();
  for (const int32_t n : {0, -1, 5}) {
    EXPECT_TRUE(RunW({n}, 0).Done());
    EXPECT_EQ(Core.ExprTop, -1) << n;
  }
  EXPECT_TRUE(RunW({}, 0).Done());
  EXPECT_EQ(Core.ExprTop, -1);
}

}  // namespace
