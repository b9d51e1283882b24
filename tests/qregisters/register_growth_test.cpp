// The growth of a register's text block: exact for a short text, by half
// its length for a long one, held to the text limit, with a fallback to the
// exact size when the larger block is refused; appends within the room keep
// the block, except one that a running macro executes.
#include <gtest/gtest.h>

#include <string>

#include "base/macro_stack.h"
#include "errors/errors.h"
#include "host/host.h"
#include "qregisters/qregisters.h"

namespace {

class RegisterGrowthTest : public testing::Test {
 protected:
  void SetUp() override {
    QRegisters.CurrentQRegister = &Register();
    Errors.LastError = -1;
  }
  void TearDown() override {
    HostFailAllocationAfter(0);
    HostTextLimit = 0;
    EmptyQRegister(Register());
  }

  static QRegister& Register() { return QRegisters.GlobalQRegisters[10]; }
  static Result Append(const std::string& text) {
    return AppendQRegisterText(reinterpret_cast<const unsigned char*>(text.data()), text.size());
  }
  static std::string Text() { return {Register().TextStart, Register().TextEnd}; }
  static std::size_t Room() { return static_cast<std::size_t>(Register().RoomEnd - Register().TextStart); }
};

struct RoomCase {
  std::size_t Length;  // the text, stored by one append into the empty register
  std::size_t More;    // then appended
  std::size_t Room;    // the block's room afterwards
};

TEST_F(RegisterGrowthTest, AShortTextGrowsExactlyALongOneByHalf) {
  const RoomCase cases[] = {{0, 1, 1},          {10, 1, 11},         {4095, 1, 4096},    {4096, 1, 6144},
                            {4096, 5000, 9096}, {100001, 7, 150001}, {100000, 0, 100000}};
  for (const RoomCase& c : cases) {
    EmptyQRegister(Register());
    ASSERT_TRUE(Append(std::string(c.Length, 'a')).Done());
    EXPECT_EQ(Room(), c.Length) << c.Length;
    ASSERT_TRUE(Append(std::string(c.More, 'b')).Done());
    EXPECT_EQ(Room(), c.Room) << c.Length << " + " << c.More;
    EXPECT_EQ(Text(), std::string(c.Length, 'a') + std::string(c.More, 'b'));
  }
}

// Byte by byte to 300000 bytes: every append is kept, the block is resized
// for each byte up to 4096 and a dozen times after.
TEST_F(RegisterGrowthTest, ManyAppendsKeepTheTextAndResizeRarely) {
  std::string model;
  int longResizes = 0;
  for (int i = 0; i < 300000; ++i) {
    const std::string byte(1, static_cast<char>(i % 251));
    const std::size_t room = Register().TextStart == nullptr ? 0 : Room();
    ASSERT_TRUE(Append(byte).Done()) << i;
    model += byte;
    if (model.size() > 4096 && Room() != room) ++longResizes;
  }
  EXPECT_EQ(Text(), model);
  EXPECT_GE(longResizes, 8);
  EXPECT_LE(longResizes, 12);
}

TEST_F(RegisterGrowthTest, AnAppendWithinTheRoomKeepsTheBlockAndNeedsNoMemory) {
  ASSERT_TRUE(Append(std::string(5000, 'a')).Done());
  ASSERT_TRUE(Append("b").Done());
  const unsigned char* start = Register().TextStart;
  HostFailAllocationAfter(1);
  ASSERT_TRUE(Append(std::string(2499, 'c')).Done());
  EXPECT_EQ(Register().TextStart, start);
  EXPECT_EQ(Text(), std::string(5000, 'a') + "b" + std::string(2499, 'c'));
  ASSERT_TRUE(Append("d").Done());
  EXPECT_EQ(Room(), 7501u) << "the refusal was still to come: the larger block is refused, the exact one taken";
}

TEST_F(RegisterGrowthTest, TheRoomStopsAtTheTextLimit) {
  HostTextLimit = 5000;
  ASSERT_TRUE(Append(std::string(4096, 'a')).Done());
  ASSERT_TRUE(Append("b").Done());
  EXPECT_EQ(Room(), 5000u);
  ASSERT_TRUE(Append(std::string(903, 'c')).Done());
  EXPECT_TRUE(Append("d").Failed());
  EXPECT_EQ(Errors.LastError, MEM);
  EXPECT_EQ(Text(), std::string(4096, 'a') + "b" + std::string(903, 'c'));
}

TEST_F(RegisterGrowthTest, ARefusedLargeBlockFallsBackToTheExactSize) {
  ASSERT_TRUE(Append(std::string(100000, 'a')).Done());
  HostFailAllocationAfter(1);
  ASSERT_TRUE(Append("bc").Done());
  EXPECT_EQ(Room(), 100002u);
  EXPECT_EQ(Text(), std::string(100000, 'a') + "bc");
}

// The macro keeps running its text where it lies: the append copies the
// text into a block of its own and leaves the old one to the macro.
TEST_F(RegisterGrowthTest, ATextThatAMacroRunsIsNotWrittenInPlace) {
  ASSERT_TRUE(Append(std::string(5000, 'a')).Done());
  ASSERT_TRUE(Append("b").Done());
  unsigned char* running = Register().TextStart;
  Macros.MacroDepth = 0;
  Macros.MacroStack[0].RunningText = running;
  Macros.MacroStack[0].OwnsRunningText = false;
  ASSERT_TRUE(Append("c").Done());
  EXPECT_NE(Register().TextStart, running);
  EXPECT_TRUE(Macros.MacroStack[0].OwnsRunningText);
  EXPECT_EQ(std::string(running, running + 5001), std::string(5000, 'a') + "b");
  EXPECT_EQ(Text(), std::string(5000, 'a') + "bc");
  ReleaseTextBlock(running);
  Macros.MacroStack[0] = MacroFrame{};
  Macros.MacroDepth = -1;
}

TEST_F(RegisterGrowthTest, EmptyingLetsGoOfTheRoom) {
  ASSERT_TRUE(Append(std::string(5000, 'a')).Done());
  ASSERT_TRUE(Append("b").Done());
  EmptyQRegister(Register());
  EXPECT_EQ(Register().RoomEnd, nullptr);
  ASSERT_TRUE(Append("xy").Done());
  EXPECT_EQ(Room(), 2u);
  EXPECT_EQ(Text(), "xy");
}

}  // namespace
