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
    EXPECT_TRUE(InsertText(&byte, c.Count).Failed()) << c.Count;
    EXPECT_EQ(Errors.LastError, MEM);
    EXPECT_EQ(EditBuffer.LastStringLength, c.Length) << c.Count;
    EXPECT_EQ(Text(), "abc");
    EXPECT_EQ(Dot(), 1);
  }
  EXPECT_TRUE(InsertTextAfterChar('\t', &byte, std::size_t{INT32_MAX}).Failed());
  EXPECT_EQ(EditBuffer.LastStringLength, INT32_MIN);
  EXPECT_EQ(Text(), "abc");
}

TEST_F(TextLimitTest, TheLoweredLimitHoldsThePageAndARegister) {
  HostTextLimit = 6;
  Load("abcd", 4);
  EXPECT_TRUE(Insert("xyz").Failed());
  EXPECT_EQ(Errors.LastError, MEM);
  EXPECT_EQ(Text(), "abcd");
  EXPECT_TRUE(Insert("xy").Done());
  EXPECT_EQ(Text(), "abcdxy");

  QRegisters.CurrentQRegister = &QRegisters.GlobalQRegisters[10];
  const auto* text = reinterpret_cast<const unsigned char*>("register");
  ASSERT_TRUE(AppendQRegisterText(text, 4).Done());
  Errors.LastError = -1;
  EXPECT_TRUE(AppendQRegisterText(text, 3).Failed());
  EXPECT_EQ(Errors.LastError, MEM);
  EXPECT_TRUE(ReserveQRegisterText(SIZE_MAX).Failed());
  EXPECT_EQ(std::string(QRegisters.GlobalQRegisters[10].TextStart, QRegisters.GlobalQRegisters[10].TextEnd), "regi");
  EXPECT_TRUE(AppendQRegisterText(text, 2).Done());
  EXPECT_EQ(TextLength(QRegisters.GlobalQRegisters[10]), 6u);
}

struct LastStringCase {
  int32_t Length;  // LastStringLength, with "abcdef" and the pointer at 3
  bool Done;
  const char* Text;
};

TEST_F(TextLimitTest, DeletingTheLastStringChecksItAgainstThePointer) {
  const LastStringCase cases[] = {
      {-3, true, "def"},    {-1, true, "abdef"},          {0, true, "abcdef"},          {-4, false, "abcdef"},
      {1, false, "abcdef"}, {INT32_MAX, false, "abcdef"}, {INT32_MIN, false, "abcdef"},
  };
  for (const LastStringCase& c : cases) {
    Load("abcdef", 3);
    EditBuffer.LastStringLength = c.Length;
    Errors.LastError = -1;
    EXPECT_EQ(DeleteLastString().Done(), c.Done) << c.Length;
    EXPECT_EQ(Errors.LastError, c.Done ? -1 : DTB) << c.Length;
    EXPECT_EQ(Text(), c.Text) << c.Length;
    EXPECT_EQ(EditBuffer.LastStringLength, c.Length);
  }
}

}  // namespace
