// The primitives that read the expression stack: MovePointer with its colon
// and POP rules, ComputeRange on bad, exchanged and straddling pairs, and the
// lone minus.
#include <climits>
#include <cstring>
#include <string>

#include "buffer_fixture.h"

#include "base/command_text.h"
#include "core/buffer_arguments.h"
#include "core/dispatch.h"
#include "core/expression.h"

namespace {

// The tests drive the expression-stack primitives by writing the shared Core fields directly: each
// loads a text, sets the arguments, flags or stack entries, calls one primitive and reads back
// what it left there. The fixture sets Errors.LastError to -1, which stands for no error, and
// tests that loop over failing cases set it again. RangeText turns the storage indices that
// ComputeRange leaves in EditBuffer back into text, so a range is judged by its characters.
class ArgumentTest : public BufferTest {
 protected:
  void SetUp() override {
    BufferTest::SetUp();
    // This must follow the base SetUp, which begins the command text from null pointers.
    Command.CommandCursor = &CommandChar;
  }
  static constexpr unsigned char CommandChar = 'C';
};

TEST_F(ArgumentTest, MovePointerStaysWithinTheText) {
  Load("abc", 3);
  EXPECT_TRUE(MovePointer(1).Failed());
  EXPECT_EQ(Errors.LastError, POP);
  EXPECT_EQ(Dot(), 3);
  // A stack top of 0 stands for one pending operand; a successful move must drop it and clear the
  // flags.
  Core.ExprTop = 0;
  Core.ModifierFlags = AtSignFlag;
  EXPECT_TRUE(MovePointer(-3).Done());
  EXPECT_EQ(Dot(), 0);
  EXPECT_EQ(Core.ModifierFlags, 0);
  EXPECT_EQ(Core.ExprTop, Core.ExprBase);
  // The argument is a displacement, and the pointer is now at 0 in a text of 3, so -1 and 4 are
  // the nearest misses on either side.
  const int32_t refused[] = {-1, 4, INT32_MIN, INT32_MAX};
  for (int32_t n : refused) {
    Errors.LastError = -1;
    EXPECT_TRUE(MovePointer(n).Failed()) << n;
    EXPECT_EQ(Errors.LastError, POP) << n;
    EXPECT_EQ(Dot(), 0) << n;
  }
  EXPECT_EQ(Text(), "abc");
}

// The colon turns the outcome into a value, 0 for a refused move and -1 for a completed one, and
// no error is recorded. Only the colon flag is used up; the at-sign flag survives.
TEST_F(ArgumentTest, MovePointerWithColonGivesAValue) {
  Load("abc", 3);
  Core.ModifierFlags = ColonFlag | AtSignFlag;
  EXPECT_TRUE(MovePointer(1).Done());
  EXPECT_EQ(Errors.LastError, -1);
  EXPECT_EQ(Dot(), 3);
  ASSERT_EQ(Core.ExprTop, 0);
  EXPECT_EQ(Core.ExprStack[0].Kind, OperandKind);
  EXPECT_EQ(Core.ExprStack[0].Value, 0);
  EXPECT_EQ(Core.ModifierFlags, AtSignFlag);
  Core.ExprTop = -1;
  Core.ModifierFlags = ColonFlag;
  EXPECT_TRUE(MovePointer(-2).Done());
  EXPECT_EQ(Dot(), 1);
  ASSERT_EQ(Core.ExprTop, 0);
  EXPECT_EQ(Core.ExprStack[0].Value, -1);
}

struct RangeCase {
  int32_t M, N;
  int Error;           // -1 when the pair is good
  int32_t First, End;  // the ordered pair
};

// Reads the range back piece by piece, as the commands that use it do.
std::string RangeText() {
  const unsigned char* block = EditBuffer.Block;
  auto piece = [block](ptrdiff_t from, ptrdiff_t to) {
    return std::string(reinterpret_cast<const char*>(block + from), static_cast<std::size_t>(to - from + 1));
  };
  // RangeEnd and GapEnd are inclusive, so the gap is skipped from GapStart through GapEnd. With
  // the pointer at 4, the pair 2,7 reads as "cd" and "efg".
  if (EditBuffer.RangeStart < EditBuffer.GapStart && EditBuffer.RangeEnd > EditBuffer.GapEnd) {
    return piece(EditBuffer.RangeStart, EditBuffer.GapStart - 1) + piece(EditBuffer.GapEnd + 1, EditBuffer.RangeEnd);
  }
  return piece(EditBuffer.RangeStart, EditBuffer.RangeEnd);
}

TEST_F(ArgumentTest, ComputeRangeChecksOrdersAndLocatesThePair) {
  const std::string text = "abcdefghij";
  // Position 10 is the end of the text and still valid. A negative first value gives NCA, a
  // negative second one POP, both with the pair left as given; 12,3 is exchanged to 3,12 before it
  // fails.
  const RangeCase cases[] = {
      {3, 1, -1, 1, 3},      {0, 10, -1, 0, 10},  {2, 7, -1, 2, 7},      {5, 8, -1, 5, 8},    {0, 4, -1, 0, 4},
      {4, 5, -1, 4, 5},      {3, 4, -1, 3, 4},    {0, 11, POP, 0, 11},   {-1, 3, NCA, -1, 3}, {3, -1, POP, 3, -1},
      {11, 12, POP, 11, 12}, {12, 3, POP, 3, 12}, {-5, -1, NCA, -5, -1},
  };
  std::strcpy(EditBuffer.RangeCommandName, "m,nT");
  for (const RangeCase& c : cases) {
    Load(text, 4);
    // Without this reset, the error of a refused pair would show up in the next good one.
    Errors.LastError = -1;
    Core.MArg = c.M;
    Core.NumArg = c.N;
    EXPECT_EQ(ComputeRange().Done(), c.Error < 0) << c.M << "," << c.N;
    EXPECT_EQ(Errors.LastError, c.Error) << c.M << "," << c.N;
    EXPECT_EQ(Core.MArg, c.First) << c.M << "," << c.N;
    EXPECT_EQ(Core.NumArg, c.End) << c.M << "," << c.N;
    if (c.Error >= 0) continue;
    EXPECT_EQ(RangeText(), text.substr(static_cast<std::size_t>(c.First), static_cast<std::size_t>(c.End - c.First)))
        << c.M << "," << c.N;
  }
}

TEST_F(ArgumentTest, AStraddlingRangeHasTwoPiecesOfTheRightLength) {
  Load("abcdefghij", 4);
  Core.MArg = 1;
  Core.NumArg = 9;
  ASSERT_TRUE(ComputeRange().Done());
  ASSERT_LT(EditBuffer.RangeStart, EditBuffer.GapStart);
  ASSERT_GT(EditBuffer.RangeEnd, EditBuffer.GapEnd);
  // Three characters lie before the gap (1 to 3) and five after it (4 to 8), which makes 8.
  EXPECT_EQ((EditBuffer.GapStart - EditBuffer.RangeStart) + (EditBuffer.RangeEnd - EditBuffer.GapEnd), 9 - 1);
}

// Base is the index just below the level's first entry. With base 0, the 7 in slot 0 belongs to
// the outer level and the minus is still alone in its own.
struct LevelCase {
  int Base;
  ExprEntry Entries[2];
  int Count;
  bool Resolved;
};

TEST_F(ArgumentTest, OnlyALoneMinusCountsAsMinusOne) {
  const LevelCase cases[] = {
      {-1, {{'-', OperatorKind}}, 1, true},
      {0, {{7, OperandKind}, {'-', OperatorKind}}, 2, true},
      {-1, {{'+', OperatorKind}}, 1, false},
      {-1, {{'-', OperandKind}}, 1, false},
      {-1, {{5, OperandKind}, {'-', OperatorKind}}, 2, false},
      {-1, {}, 0, false},
  };
  for (const LevelCase& c : cases) {
    for (int i = 0; i < c.Count; ++i) Core.ExprStack[i] = c.Entries[i];
    Core.ExprBase = c.Base;
    Core.ExprTop = c.Count - 1;
    ResolveLoneMinus();
    // The minus is replaced in its own slot, so the depth of the stack stays the same.
    EXPECT_EQ(Core.ExprTop, c.Count - 1);
    if (c.Count == 0) continue;
    const ExprEntry top = Core.ExprStack[Core.ExprTop];
    const ExprEntry expected = c.Resolved ? ExprEntry{-1, OperandKind} : c.Entries[c.Count - 1];
    EXPECT_EQ(top.Value, expected.Value) << c.Base << " " << c.Count;
    EXPECT_EQ(top.Kind, expected.Kind) << c.Base << " " << c.Count;
  }
}

}  // namespace
