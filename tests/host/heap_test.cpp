// The heap operations and the allocation-failure test switch: exactly the
// chosen call fails, a failed resize keeps the old block, and empty requests
// still get blocks of their own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "host/child_process.h"
#include "host/host.h"

namespace {

using host_test::ChildProcess;
using host_test::ExitedWith;
using host_test::Keyboard;

// Tests of the heap calls with the failure switch armed at chosen points. The switch outlasts a
// single test, so TearDown turns it off before it frees the blocks that the test handed over in
// blocks_.
class Heap : public ::testing::Test {
 protected:
  void TearDown() override {
    HostFailAllocationAfter(0);
    for (void* block : blocks_) FreeBlock(block);
  }

  // Calls allocate and resize in turn; true for each call that failed.
  std::vector<bool> FailuresOver(int calls) {
    std::vector<bool> failed;
    for (int i = 0; i < calls; ++i) {
      // The old block comes from malloc directly, so that each turn makes just one call that the
      // switch counts. Even turns allocate and odd turns resize.
      void* old = i % 2 == 0 ? nullptr : std::malloc(8);
      void* block = i % 2 == 0 ? AllocateBlock(16) : ResizeBlock(old, 64);
      failed.push_back(block == nullptr);
      // After a failed resize the old block is still owned here and must be freed; after a failed
      // allocation this stores a null pointer.
      blocks_.push_back(block != nullptr ? block : old);
    }
    return failed;
  }

  std::vector<void*> blocks_;
};

TEST_F(Heap, OnlyTheChosenCallFails) {
  // Calls 1 and 5 are allocations and call 2 is a resize, so both kinds get to fail. The calls
  // after the chosen one must succeed again.
  for (long chosen : {1L, 2L, 5L}) {
    SCOPED_TRACE(chosen);
    HostFailAllocationAfter(chosen);
    const std::vector<bool> failed = FailuresOver(8);
    for (long i = 0; i < 8; ++i) EXPECT_EQ(failed[static_cast<std::size_t>(i)], i + 1 == chosen) << "call " << i + 1;
  }
}

TEST_F(Heap, ZeroOrNegativeTurnsTheSwitchOff) {
  for (long off : {0L, -3L}) {
    // Armed first, so that a switch not turned off by the next call would fail the second of the
    // six calls.
    HostFailAllocationAfter(2);
    HostFailAllocationAfter(off);
    for (bool failed : FailuresOver(6)) EXPECT_FALSE(failed);
  }
}

TEST_F(Heap, AFailedResizeKeepsTheOldBlock) {
  auto* block = static_cast<char*>(AllocateBlock(6));
  ASSERT_NE(block, nullptr);
  std::memcpy(block, "kept!", 6);
  HostFailAllocationAfter(1);
  // The result is not assigned to block, which would lose the only pointer to the old contents.
  EXPECT_EQ(ResizeBlock(block, 1 << 20), nullptr);
  EXPECT_STREQ(block, "kept!");
  block = static_cast<char*>(ResizeBlock(block, 1 << 20));
  ASSERT_NE(block, nullptr);
  EXPECT_STREQ(block, "kept!");
  blocks_.push_back(block);
}

TEST_F(Heap, EmptyRequestsGetBlocksOfTheirOwn) {
  void* first = AllocateBlock(0);
  void* second = AllocateBlock(0);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  blocks_.push_back(second);
  // The C library's realloc may free the block and return null for size 0; here a block must come
  // back.
  first = ResizeBlock(first, 0);
  ASSERT_NE(first, nullptr);
  EXPECT_NE(first, second);
  blocks_.push_back(first);
}

TEST(HeapSwitch, IsReadFromTheEnvironmentAtStart) {
  // The variable and the armed switch stay in the child, which reports through its exit status.
  ChildProcess child(Keyboard::Pipe, [] {
    setenv("VINKX_FAIL_ALLOCATION", "2", 1);
    HostInitialize();
    const bool firstOk = AllocateBlock(4) != nullptr;
    const bool secondFailed = AllocateBlock(4) == nullptr;
    const bool thirdOk = AllocateBlock(4) != nullptr;
    std::_Exit(firstOk && secondFailed && thirdOk ? 0 : 1);
  });
  EXPECT_TRUE(ExitedWith(child.WaitForExit(), 0));
}

struct TextLimitSetting {
  const char* Text;
  std::size_t Limit;
};

TEST(HeapSwitch, TheTextLimitIsReadFromTheEnvironmentAtStart) {
  // Negative numbers and text that is no number give 0, just as "0" does.
  const TextLimitSetting settings[] = {{"123", 123}, {"0", 0}, {"-5", 0}, {"none", 0}};
  for (const TextLimitSetting& s : settings) {
    SCOPED_TRACE(s.Text);
    ChildProcess child(Keyboard::Pipe, [s] {
      setenv("VINKX_TEXT_LIMIT", s.Text, 1);
      HostInitialize();
      std::_Exit(HostTextLimit == s.Limit ? 0 : 1);
    });
    EXPECT_TRUE(ExitedWith(child.WaitForExit(), 0));
  }
}

}  // namespace
