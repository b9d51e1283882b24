// The gap buffer through its header: the five boundaries, the growth policy,
// MEM on a refused resize, the overlap-safe move and the in-place deletions.
#include <string>

#include "buffer_fixture.h"

namespace {

using EditBufferTest = BufferTest;

// The tests pin down the storage layout by exact indices: text before the pointer, the gap, text
// after the pointer, then a free area up to StorageEnd. GapEnd, TextEnd and StorageEnd are
// inclusive, so an empty buffer has 64000 bytes of gap and 64000 free. Insertions use the gap
// first, then draw on the free area, and resize the block only when both run short.
// HostFailAllocationAfter makes a resize fail on demand to show which steps need one.
TEST_F(EditBufferTest, StartsWithTheInitialLayout) {
  EXPECT_EQ(EditBuffer.GapStart, 0);
  EXPECT_EQ(EditBuffer.GapEnd, 63999);
  EXPECT_EQ(EditBuffer.TextEnd, 63999);
  EXPECT_EQ(EditBuffer.StorageEnd, 127999);
  EXPECT_EQ(TextSize(), 0);
}

TEST_F(EditBufferTest, BoundariesFollowInsertionAndMoves) {
  ASSERT_TRUE(Insert("hello").Done());
  EXPECT_EQ(EditBuffer.LastStringLength, -5);
  MoveGap(-2);
  EXPECT_EQ(EditBuffer.GapStart, 3);
  EXPECT_EQ(EditBuffer.GapEnd, 63997);
  EXPECT_EQ(EditBuffer.TextEnd, 63999);
  // Moving back by 2 carries "lo" across the gap to its far side, so the byte after GapEnd is the
  // fourth character.
  EXPECT_EQ(EditBuffer.Block[63998], 'l');
  EXPECT_EQ(Dot(), 3);
  EXPECT_EQ(TextSize(), 5);
  EXPECT_EQ(Text(), "hello");
  ASSERT_TRUE(Insert("XY").Done());
  EXPECT_EQ(Text(), "helXYlo");
  EXPECT_EQ(Dot(), 5);
}

TEST_F(EditBufferTest, EmptyInsertionOnlySetsTheLength) {
  Load("abc", 1);
  // A nonzero value beforehand makes the change to 0 visible.
  EditBuffer.LastStringLength = -7;
  const EditBufferState before = EditBuffer;
  ASSERT_TRUE(Insert("").Done());
  EXPECT_EQ(EditBuffer.LastStringLength, 0);
  EXPECT_EQ(EditBuffer.GapStart, before.GapStart);
  EXPECT_EQ(EditBuffer.GapEnd, before.GapEnd);
  EXPECT_EQ(EditBuffer.TextEnd, before.TextEnd);
}

TEST_F(EditBufferTest, DeletionsAndEmptyingWorkInPlace) {
  Load("abcdef", 3);
  DeleteAfterPointer(2);
  EXPECT_EQ(Text(), "abcf");
  DeleteBeforePointer(1);
  EXPECT_EQ(Text(), "abf");
  EXPECT_EQ(Dot(), 2);
  const ptrdiff_t textEnd = EditBuffer.TextEnd;
  EmptyText();
  EXPECT_EQ(TextSize(), 0);
  EXPECT_EQ(EditBuffer.GapStart, 0);
  // Emptying turns everything up to TextEnd into gap; TextEnd stays put, so the free area keeps
  // its size.
  EXPECT_EQ(EditBuffer.GapEnd, textEnd);
  EXPECT_EQ(EditBuffer.TextEnd, textEnd);
}

// With text after the pointer, 127000 characters in all fit in the first
// block; the resize is refused throughout, so none may be attempted.
TEST_F(EditBufferTest, HoldsOneHundredTwentySevenThousandBytesWithoutResizing) {
  Load("tail", 0);
  HostFailAllocationAfter(1);
  const unsigned char* block = EditBuffer.Block;
  ASSERT_TRUE(Insert(std::string(63996, 'a')).Done());
  EXPECT_EQ(GapSize(), 0);
  EXPECT_EQ(FreeSize(), 64000);
  ASSERT_TRUE(Insert("b").Done());
  // The gap was full, so the free area gives up all but its last 1000 bytes: 63000 go to the gap
  // and "b" takes one of them.
  EXPECT_EQ(FreeSize(), 1000);
  EXPECT_EQ(GapSize(), 62999);
  ASSERT_TRUE(Insert(std::string(62999, 'c')).Done());
  EXPECT_EQ(TextSize(), 127000);
  EXPECT_EQ(GapSize(), 0);
  EXPECT_EQ(EditBuffer.Block, block);
  EXPECT_EQ(EditBuffer.StorageEnd, 127999);
  EXPECT_EQ(Text(), std::string(63996, 'a') + "b" + std::string(62999, 'c') + "tail");
}

struct GrowthCase {
  ptrdiff_t GapLeft;  // gap bytes left before the insertion, none free beyond 1000
  ptrdiff_t Inserted;
};

// The block grows by the size asked for, less the gap there was, plus 64000,
// and 64000 bytes of gap remain after the insertion.
TEST_F(EditBufferTest, GrowsByTheShortfallPlusTheReserve) {
  const GrowthCase cases[] = {{0, 1}, {0, 5000}, {10, 5000}, {999, 1000}, {0, 300000}};
  for (const GrowthCase& c : cases) {
    // A fresh block for each case keeps one growth from adding to the next.
    TearDown();
    SetUp();
    Load("tail", 0);
    // The 4 bytes of "tail" count towards the 127000, so exactly GapLeft bytes of gap remain.
    ASSERT_TRUE(Insert(std::string(127000 - 4 - c.GapLeft, 'x')).Done());
    ASSERT_EQ(GapSize(), c.GapLeft);
    ASSERT_TRUE(Insert(std::string(static_cast<std::size_t>(c.Inserted), 'y')).Done());
    // For a gap of 10 and 5000 bytes inserted, this is 128000 + 5000 - 10 + 64000 = 196990.
    EXPECT_EQ(EditBuffer.StorageEnd + 1, 128000 + c.Inserted - c.GapLeft + 64000) << c.Inserted;
    EXPECT_EQ(GapSize(), 64000);
    EXPECT_EQ(FreeSize(), 1000);
    const std::string text = Text();
    EXPECT_EQ(text.substr(text.size() - 5), "ytail");
  }
}

TEST_F(EditBufferTest, RefusedResizeReportsMemAndChangesNothing) {
  Load("tail", 2);
  ASSERT_TRUE(Insert(std::string(127000 - 4, 'x')).Done());
  const std::string text = Text();
  const int32_t dot = Dot();
  const unsigned char* block = EditBuffer.Block;
  HostFailAllocationAfter(1);
  EXPECT_TRUE(Insert("more").Failed());
  EXPECT_EQ(Errors.LastError, MEM);
  // The length of the refused string is recorded even though none of it was inserted.
  EXPECT_EQ(EditBuffer.LastStringLength, -4);
  EXPECT_EQ(Text(), text);
  EXPECT_EQ(Dot(), dot);
  EXPECT_EQ(EditBuffer.Block, block);
  EXPECT_EQ(EditBuffer.StorageEnd, 127999);
  HostFailAllocationAfter(0);
  EXPECT_TRUE(Insert("more").Done());
  // The pointer still stands between the x's and "il", so the retry lands exactly where the
  // refused insertion would have.
  EXPECT_EQ(Text().substr(static_cast<std::size_t>(dot - 2), 8), "xxmoreil");
}

TEST_F(EditBufferTest, MoveBlockHandlesOverlapInBothDirections) {
  unsigned char bytes[] = "0123456789";
  // The destination comes first. Copying forwards byte by byte would overwrite the source too
  // early and give "0101010189".
  MoveBlock(bytes + 2, bytes, 6);
  EXPECT_STREQ(reinterpret_cast<char*>(bytes), "0101234589");
  unsigned char back[] = "0123456789";
  MoveBlock(back, back + 2, 6);
  EXPECT_STREQ(reinterpret_cast<char*>(back), "2345676789");
}

TEST_F(EditBufferTest, MoveGapKeepsTheTextWhereverThePointerGoes) {
  const std::string text = "the quick brown fox";
  Load(text, 0);
  // The stops include both ends of the text and moves in both directions.
  const int32_t stops[] = {19, 4, 10, 0, 19, 7};
  for (int32_t stop : stops) {
    MoveGap(stop - Dot());
    EXPECT_EQ(Dot(), stop);
    EXPECT_EQ(Text(), text);
    EXPECT_EQ(GapSize(), 64000 - 19);
  }
}

}  // namespace
