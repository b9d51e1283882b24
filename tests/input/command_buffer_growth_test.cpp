// The command buffer grows for a long string: the text typed so far stays,
// the command text pointers into it move with the block, a pointer elsewhere
// stays, and growth past the text limit or without memory changes nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/command_text.h"
#include "host/host.h"
#include "input/command_buffer.h"
#include "startup/start_up.h"

namespace {

class CommandBufferGrowth : public testing::Test {
 protected:
  void SetUp() override {
    if (Command.CommandBuffer == nullptr) AllocateWorkAreas();
    size_ = Command.CommandAreaSize;
    std::memset(Command.CommandBuffer, 'x', size_);
    std::memcpy(Command.CommandBuffer, "HT", 2);
  }
  void TearDown() override {
    HostTextLimit = 0;
    HostFailAllocationAfter(0);
    Command.CommandStart = Command.CommandBuffer;
    Command.CommandCursor = Command.CommandBuffer;
    Command.CommandEnd = Command.CommandBuffer - 1;
  }
  // Nothing about the buffer changed since SetUp.
  void ExpectUnchanged(const unsigned char* buffer) const {
    EXPECT_EQ(Command.CommandBuffer, buffer);
    EXPECT_EQ(Command.CommandAreaSize, size_);
    EXPECT_EQ(std::memcmp(Command.CommandBuffer, "HTx", 3), 0);
  }
  std::size_t size_ = 0;
};

TEST_F(CommandBufferGrowth, KeepsTheTextAndMovesThePointersIntoIt) {
  static const unsigned char elsewhere[] = "QA";
  Command.CommandStart = Command.CommandBuffer - 1;
  Command.CommandCursor = elsewhere;
  Command.CommandEnd = Command.CommandBuffer + size_;
  ASSERT_TRUE(GrowCommandBuffer(3 * size_));
  EXPECT_GE(Command.CommandAreaSize, 3 * size_);
  EXPECT_EQ(std::memcmp(Command.CommandBuffer, "HTx", 3), 0);
  EXPECT_EQ(Command.CommandBuffer[size_ - 1], 'x');
  EXPECT_EQ(Command.CommandStart, Command.CommandBuffer - 1);
  EXPECT_EQ(Command.CommandCursor, elsewhere);
  EXPECT_EQ(Command.CommandEnd, Command.CommandBuffer + size_);
  Command.CommandBuffer[Command.CommandAreaSize - 1] = 'y';  // the whole new area is there to be written
}

TEST_F(CommandBufferGrowth, StopsAtTheTextLimit) {
  const unsigned char* const buffer = Command.CommandBuffer;
  HostTextLimit = size_ + 10;
  EXPECT_FALSE(GrowCommandBuffer(size_ + 11));
  ExpectUnchanged(buffer);
  ASSERT_TRUE(GrowCommandBuffer(size_ + 1));
  EXPECT_EQ(Command.CommandAreaSize, size_ + 10) << "the doubling stops at the limit";
}

TEST_F(CommandBufferGrowth, ChangesNothingWithoutMemory) {
  const unsigned char* const buffer = Command.CommandBuffer;
  Command.CommandStart = Command.CommandCursor = Command.CommandBuffer;
  Command.CommandEnd = Command.CommandBuffer + 1;
  HostFailAllocationAfter(1);
  EXPECT_FALSE(GrowCommandBuffer(size_ + 1));
  ExpectUnchanged(buffer);
  EXPECT_EQ(Command.CommandStart, Command.CommandBuffer);
  EXPECT_EQ(Command.CommandEnd, Command.CommandBuffer + 1);
}

TEST_F(CommandBufferGrowth, ASizeItAlreadyHoldsChangesNothing) {
  const unsigned char* const buffer = Command.CommandBuffer;
  EXPECT_TRUE(GrowCommandBuffer(size_));
  ExpectUnchanged(buffer);
}

}  // namespace
