// Ranges read as the storage holds them, and text appended behind the text:
// the two ways other parts of the editor reach the buffer's storage.
#include <cstring>
#include <string>

#include "buffer_fixture.h"
#include "core/buffer_arguments.h"

namespace {

using TextPiecesTest = BufferTest;

// The tests compare the two-piece view of a range with the same range cut from an ordinary string,
// then exercise the area behind the text. Joining Before and After must give the range in reading
// order wherever the gap lies. Bytes written behind the text count only once committed, and the
// room for them comes from shrinking the gap or reserving more.
std::string Joined(const TextPieceList& pieces) {
  return std::string(pieces.Before.begin(), pieces.Before.end()) +
         std::string(pieces.After.begin(), pieces.After.end());
}

TEST_F(TextPiecesTest, EveryRangeAtEveryPointerReadsItsText) {
  const std::string text = "ab\ncdef";
  const auto size = static_cast<int32_t>(text.size());
  for (int32_t dot = 0; dot <= size; ++dot) {
    Load(text, dot);
    for (int32_t from = 0; from <= size; ++from) {
      for (int32_t to = from; to <= size; ++to) {
        const TextPieceList pieces = TextPieces(from, to);
        const auto want = text.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
        EXPECT_EQ(Joined(pieces), want) << dot << ": " << from << "," << to;
        // A piece is empty exactly when the range has nothing on that side of the pointer. With
        // the pointer at 3, the range 1,5 splits into two characters before and two after.
        EXPECT_EQ(pieces.Before.empty(), from >= dot || from == to) << dot << ": " << from << "," << to;
        EXPECT_EQ(pieces.After.empty(), to <= dot || from == to) << dot << ": " << from << "," << to;
      }
    }
  }
}

TEST_F(TextPiecesTest, TheCheckedRangeReadsAsItsPositions) {
  const std::string text = "abcdefghij";
  const int32_t pairs[][2] = {{3, 1}, {0, 10}, {2, 7}, {5, 8}, {0, 4}, {4, 5}, {9, 10}};
  for (const auto& pair : pairs) {
    Load(text, 4);
    Core.MArg = pair[0];
    Core.NumArg = pair[1];
    ASSERT_TRUE(ComputeRange().Done());
    // The expected text uses the pair as ComputeRange left it: 3,1 has become 1,3 and reads "bc".
    EXPECT_EQ(Joined(RangePieces()),
              text.substr(static_cast<std::size_t>(Core.MArg), static_cast<std::size_t>(Core.NumArg - Core.MArg)))
        << pair[0] << "," << pair[1];
  }
}

TEST_F(TextPiecesTest, BytesBehindTheTextBecomeTextOnlyWhenCommitted) {
  Load("abcd", 2);
  std::memcpy(BehindText(), "xyz", 3);
  EXPECT_EQ(Text(), "abcd");
  CommitBehindText(3);
  EXPECT_EQ(Text(), "abcdxyz");
  // The bytes join the end of the text, not the pointer's position, so the pointer stays.
  EXPECT_EQ(Dot(), 2);
  DropBehindText(2);
  EXPECT_EQ(Text(), "abcdx");
  EXPECT_EQ(Dot(), 2);
}

TEST_F(TextPiecesTest, ShrinkingTheGapGivesItsSurplusToTheFreeArea) {
  Load("abcd", 1);
  const ptrdiff_t room = GapSize() + FreeSize();
  ShrinkGap(100);
  EXPECT_EQ(GapSize(), 100);
  EXPECT_EQ(FreeSize(), room - 100);
  EXPECT_EQ(Text(), "abcd");
  // A size above the present gap is ignored; the call never widens it.
  ShrinkGap(200);
  EXPECT_EQ(GapSize(), 100);
}

TEST_F(TextPiecesTest, ReservingAddsFreeRoomOrChangesNothing) {
  Load("abcd", 3);
  const ptrdiff_t free = FreeSize();
  ASSERT_TRUE(ReserveBehindText(5000));
  // The reserve is added to the room already free, even when that would have been enough.
  EXPECT_EQ(FreeSize(), free + 5000);
  EXPECT_EQ(Text(), "abcd");
  HostFailAllocationAfter(1);
  EXPECT_FALSE(ReserveBehindText(5000));
  EXPECT_EQ(FreeSize(), free + 5000);
  EXPECT_EQ(Text(), "abcd");
  EXPECT_EQ(Dot(), 3);
}

}  // namespace
