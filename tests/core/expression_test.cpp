// The fold of the expression stack: each token is pushed as a command would
// push it, and the level must rest at the value of a strict left-to-right
// evaluation.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "core/core_state.h"
#include "core/expression.h"
#include "errors/errors.h"

namespace {

// Pushes the tokens of a small expression: runs of digits are numbers, '~'
// stands for the complement operator, every other character is an operator.
Result PushExpression(const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    Result result = Success();
    if (text[i] >= '0' && text[i] <= '9') {
      int32_t value = 0;
      while (i < text.size() && text[i] >= '0' && text[i] <= '9') value = value * 10 + (text[i++] - '0');
      // The inner loop stops one past the last digit and the outer loop adds one more. Without
      // this step back the '+' in "1+2" would be skipped.
      --i;
      result = PushNumber(value);
    } else if (text[i] == '~') {
      result = PushNumber(ComplementOperator, OperatorKind);
    } else {
      result = PushNumber(text[i], OperatorKind);
    }
    // The first failure ends the push, so the tests can look at the stack just as the failing
    // token left it.
    if (!result.Done()) return result;
  }
  return Success();
}

class ExpressionFold : public testing::Test {
 protected:
  // The fold test calls this again before each case, because a case expects its value at index 0
  // and so needs a level that starts empty.
  void SetUp() override {
    BeginCommandText(nullptr, nullptr);
    Errors.LastError = -1;
  }
};

struct FoldCase {
  const char* Text;
  int32_t Value;
};

TEST_F(ExpressionFold, FoldsLeftToRightToOneOperand) {
  // No operator binds tighter than another: "1+2*3" is 3*3 = 9, and only the parentheses in
  // "1+(2*3)" give 7. Division drops the fraction towards zero, so "-7/2" is -3, and '#' is a
  // bitwise or, so 6 and 3 give 7.
  const FoldCase cases[] = {
      {"1+2*3", 9},    {"1+(2*3)", 7}, {"-2*3", -6}, {"5*-3", -15}, {"5~", -6},
      {"0~", -1},      {"7/2", 3},     {"-7/2", -3}, {"6&3", 2},    {"6#3", 7},
      {"2*(3+4)", 14}, {"+5", 5},      {"((4))", 4}, {"8-10", -2},  {"2~~", 2},
  };
  for (const FoldCase& c : cases) {
    SetUp();
    ASSERT_TRUE(PushExpression(c.Text).Done()) << c.Text;
    ASSERT_EQ(Core.ExprTop, 0) << c.Text;
    EXPECT_EQ(Core.ExprStack[0].Kind, OperandKind) << c.Text;
    EXPECT_EQ(Core.ExprStack[0].Value, c.Value) << c.Text;
  }
}

TEST_F(ExpressionFold, UnclosedParenthesisStaysBelowTheValue) {
  ASSERT_TRUE(PushExpression("(5").Done());
  EXPECT_TRUE(HasArgument());
  ASSERT_TRUE(PopNumber().Done());
  EXPECT_EQ(Core.NumArg, 5);
}

TEST_F(ExpressionFold, ArithmeticWrapsAndDivisionNeverTraps) {
  EXPECT_EQ(ApplyOperator('+', INT_MAX, 1), INT_MIN);
  // The product is 2 to the 32nd, whose low 32 bits are zero.
  EXPECT_EQ(ApplyOperator('*', 65536, 65536), 0);
  EXPECT_EQ(ApplyOperator('-', INT_MIN, 1), INT_MAX);
  EXPECT_EQ(ApplyOperator('/', 7, 0), 0);
  // The true quotient, 2147483648, does not fit in an int32_t, and the plain C++ division would be
  // undefined, so the operator must handle this pair itself, as it must a zero divisor.
  EXPECT_EQ(ApplyOperator('/', INT_MIN, -1), INT_MIN);
  EXPECT_EQ(ApplyOperator('/', -9, 2), -4);
}

TEST_F(ExpressionFold, ComplementNeedsAnOperandBeforeIt) {
  EXPECT_TRUE(PushExpression("5+~").Failed());
  EXPECT_EQ(Errors.LastError, NAB);
  // The failed push still leaves the complement on top of the stack.
  EXPECT_EQ(Core.ExprStack[Core.ExprTop].Value, ComplementOperator);
}

// Pushing the complement onto an empty level succeeds; the error comes only when a command asks
// for the number, and that failed pop leaves the entry at index 0.
TEST_F(ExpressionFold, LoneComplementAtTheBottomIsNotFolded) {
  EXPECT_TRUE(PushExpression("~").Done());
  EXPECT_EQ(Errors.LastError, -1);
  EXPECT_FALSE(HasArgument());
  EXPECT_TRUE(PopNumber().Failed());
  EXPECT_EQ(Errors.LastError, IFE);
  EXPECT_EQ(Core.ExprTop, 0);
}

TEST_F(ExpressionFold, SixtyFifthEntryOverflows) {
  // An open parenthesis has nothing to fold with, so each push takes an entry of its own until the
  // stack is full.
  for (int i = 0; i < ExprStackSize; ++i) ASSERT_TRUE(PushNumber('(', OperatorKind).Done());
  EXPECT_TRUE(PushNumber(1).Failed());
  EXPECT_EQ(Errors.LastError, PDO);
  EXPECT_EQ(Core.ExprTop, ExprStackSize - 1);
}

TEST_F(ExpressionFold, LevelsFoldOnlyAboveTheirBase) {
  ASSERT_TRUE(PushExpression("5+").Done());
  // With the base moved up to the '+', the 3 must stay a separate entry; folding across the base
  // would give 8.
  Core.ExprBase = Core.ExprTop;
  ASSERT_TRUE(PushExpression("3").Done());
  EXPECT_EQ(Core.ExprTop, Core.ExprBase + 1);
  EXPECT_EQ(Core.ExprStack[Core.ExprTop].Value, 3);
}

TEST(RadixDigits, LettersCountOnlyInRadixSixteen) {
  const int32_t saved = Core.Radix;
  Core.Radix = 16;
  EXPECT_TRUE(IsRadixDigit('f'));
  EXPECT_TRUE(IsRadixDigit('F'));
  EXPECT_FALSE(IsRadixDigit('g'));
  Core.Radix = 10;
  EXPECT_FALSE(IsRadixDigit('a'));
  EXPECT_TRUE(IsRadixDigit('9'));
  Core.Radix = 8;
  EXPECT_FALSE(IsRadixDigit('8'));
  EXPECT_TRUE(IsRadixDigit('7'));
  // '/' is the character just before '0', so this checks the lower bound of the digits.
  EXPECT_FALSE(IsRadixDigit('/'));
  Core.Radix = saved;
}

}  // namespace
