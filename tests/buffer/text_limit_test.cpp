// The limit on the length of a text: the page and a register refuse with MEM
// any step past it, before touching a byte, and the deletion of the last
// string refuses a length that is not one of characters before the pointer.
#include <climits>
#include <cstdint>
#include <string>

#include "buffer_fixture.h"
#include "qregisters/qregisters.h"

namespace {

class TextLimitTest : public BufferTest {
 protected:
  void TearDown() override {
    HostTextLimit = 0;
    for (QRegister& q : QRegisters.GlobalQRegisters) EmptyQRegister(q);
    BufferTest::TearDown();
  }
};

struct GrowthStep {
  std::size_t Limit;  // the switch; 0 leaves the limit at INT32_MAX
  std::size_t Length;
  std::size_t More;
  bool Allowed;
};

TEST_F(TextLimitTest, ATextGrowsUpToTheLimitAndNoFurther) {
  const std::size_t max = INT32_MAX;
  const GrowthStep steps[] = {
      {0, 0, max, true},  {0, max, 0, true},       {0, max - 5, 5, true},     {0, max - 5, 6, false},
      {0, max, 1, false}, {0, 1, SIZE_MAX, false}, {0, max + 1, 0, false},    {10, 4, 6, true},
      {10, 4, 7, false},  {10, 11, 0, false},      {SIZE_MAX, max, 1, false}, {SIZE_MAX, max, 0, true},
  };
  for (const GrowthStep& s : steps) {
    HostTextLimit = s.Limit;
    EXPECT_EQ(TextMayGrow(s.Length, s.More), s.Allowed) << s.Limit << " " << s.Length << " + " << s.More;
  }
}

struct RefusedInsertion {
  std::size_t Count;
  int32_t Length;  // LastStringLength afterwards
};

// The count alone decides the refusal: the text is never read, so a one-byte
// text stands for the long one.
TEST_F(TextLimitTest, AnInsertionPastTheLimitIsRefusedBeforeAnyByteIsRead) {
  Load("abc", 1);
  const unsigned char byte = 'x';
  const RefusedInsertion cases[] = {
      {std::size_t{INT32_MAX} - 2, -(INT32_MAX - 2)},
      {std::size_t{INT32_MAX}, -INT32_MAX},
      {std::size_t{1} << 31, INT32_MIN},
      {std::size_t{1} << 40, INT32_MIN},
  };
  for (const RefusedInsertion& c : cases) {
    Errors.LastError = -1;
    EXPECT_EQ(InsertText(&byte, c.Count), -1) << c.Count;
    EXPECT_EQ(Errors.LastError, MEM);
    EXPECT_EQ(EditBuffer.LastStringLength, c.Length) << c.Count;
    EXPECT_EQ(Text(), "abc");
    EXPECT_EQ(Dot(), 1);
  }
  EXPECT_EQ(InsertTextAfterChar('\t', &byte, std::size_t{INT32_MAX}), -1);
  EXPECT_EQ(EditBuffer.LastStringLength, INT32_MIN);
  EXPECT_EQ(Text(), "abc");
}

TEST_F(TextLimitTest, TheLoweredLimitHoldsThePageAndARegister) {
  HostTextLimit = 6;
  Load("abcd", 4);
  EXPECT_EQ(Insert("xyz"), -1);
  EXPECT_EQ(Errors.LastError, MEM);
  EXPECT_EQ(Text(), "abcd");
  EXPECT_EQ(Insert("xy"), 0);
  EXPECT_EQ(Text(), "abcdxy");

  QRegisters.CurrentQRegister = &QRegisters.GlobalQRegisters[10];
  const auto* text = reinterpret_cast<const unsigned char*>("register");
  ASSERT_EQ(AppendQRegisterText(text, 4), 0);
  Errors.LastError = -1;
  EXPECT_EQ(AppendQRegisterText(text, 3), -1);
  EXPECT_EQ(Errors.LastError, MEM);
  EXPECT_EQ(ReserveQRegisterText(SIZE_MAX), -1);
  EXPECT_EQ(std::string(QRegisters.GlobalQRegisters[10].TextStart, QRegisters.GlobalQRegisters[10].TextEnd), "regi");
  EXPECT_EQ(AppendQRegisterText(text, 2), 0);
  EXPECT_EQ(TextLength(QRegisters.GlobalQRegisters[10]), 6u);
}

struct LastStringCase {
  int32_t Length;  // LastStringLength, with "abcdef" and the pointer at 3
  int Result;
  const char* Text;
};

TEST_F(TextLimitTest, DeletingTheLastStringChecksItAgainstThePointer) {
  const LastStringCase cases[] = {
      {-3, 0, "def"},    {-1, 0, "abdef"},          {0, 0, "abcdef"},          {-4, -1, "abcdef"},
      {1, -1, "abcdef"}, {INT32_MAX, -1, "abcdef"}, {INT32_MIN, -1, "abcdef"},
  };
  for (const LastStringCase& c : cases) {
    Load("abcdef", 3);
    EditBuffer.LastStringLength = c.Length;
    Errors.LastError = -1;
    EXPECT_EQ(DeleteLastString(), c.Result) << c.Length;
    EXPECT_EQ(Errors.LastError, c.Result == 0 ? -1 : DTB) << c.Length;
    EXPECT_EQ(Text(), c.Text) << c.Length;
    EXPECT_EQ(EditBuffer.LastStringLength, c.Length);
  }
}

}  // namespace
