// The gap's growth in a long text: the gap left after a growth is a quarter
// of the text once that passes 64000 bytes, the text stays exact across many
// growths, and a refused large request falls back to the least that holds
// the insertion.
#include <algorithm>
#include <cstdint>
#include <string>

#include "buffer_fixture.h"

namespace {

class GapGrowthTest : public BufferTest {
 protected:
  // The text, `length` bytes of 'a', with the pointer at its start, and the
  // size of a piece that the gap and the free area beyond 1000 bytes just
  // fail to hold.
  static std::size_t LoadAndMeasure(std::size_t length) {
    Load(std::string(length, 'a'), 0);
    const ptrdiff_t free = FreeSize() > FreeReserve ? FreeSize() - FreeReserve : 0;
    return static_cast<std::size_t>(GapSize() + free + 1);
  }
};

struct GapCase {
  std::size_t Length;  // the text before the insertion
  ptrdiff_t Gap;       // the gap after it
};

TEST_F(GapGrowthTest, TheGapLeftIsAQuarterOfALongText) {
  const GapCase cases[] = {{0, 64000},       {200000, 64000},    {256003, 64000},
                           {400000, 100000}, {4000003, 1000000}, {9000000, 2250000}};
  for (const GapCase& c : cases) {
    TearDown();
    SetUp();
    const std::size_t piece = LoadAndMeasure(c.Length);
    const ptrdiff_t storage = StorageSize();
    const ptrdiff_t free = FreeSize();
    ASSERT_TRUE(Insert(std::string(piece, 'b')).Done()) << c.Length;
    EXPECT_EQ(GapSize(), c.Gap) << c.Length;
    EXPECT_EQ(StorageSize(), storage + 1 + c.Gap) << c.Length;
    EXPECT_EQ(FreeSize(), std::min(free, FreeReserve)) << c.Length;
    EXPECT_EQ(Text(), std::string(piece, 'b') + std::string(c.Length, 'a')) << c.Length;
  }
}

// Pieces of many lengths inserted here and there through a text that grows
// to some megabytes, beside the same insertions made in a string.
TEST_F(GapGrowthTest, TheTextStaysExactAcrossManyGrowths) {
  std::string model;
  uint32_t seed = 2027;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
  int growths = 0;
  for (int step = 0; step < 700; ++step) {
    const auto position = static_cast<int32_t>(model.empty() ? 0 : (next() >> 8) % (model.size() + 1));
    const std::size_t length = 1 + (next() >> 8) % 9000;
    const auto fill = static_cast<char>('a' + step % 26);
    const std::string piece = std::string(length - 1, fill) + std::to_string(step % 10);
    MoveGap(position - Dot());
    const ptrdiff_t storage = StorageSize();
    const ptrdiff_t z = TextSize();
    ASSERT_TRUE(Insert(piece).Done()) << step;
    model.insert(static_cast<std::size_t>(position), piece);
    if (StorageSize() != storage) {
      ++growths;
      EXPECT_EQ(GapSize(), std::max<ptrdiff_t>(64000, z / 4)) << step;
    }
  }
  EXPECT_GE(growths, 8);
  EXPECT_EQ(Text(), model);
}

TEST_F(GapGrowthTest, ARefusedLargeGrowthFallsBackToTheLeastThatFits) {
  const std::size_t piece = LoadAndMeasure(4000000);
  const ptrdiff_t storage = StorageSize();
  HostFailAllocationAfter(1);
  ASSERT_TRUE(Insert(std::string(piece, 'b')).Done());
  EXPECT_EQ(GapSize(), 0);
  EXPECT_EQ(StorageSize(), storage + 1);
  EXPECT_EQ(Text(), std::string(piece, 'b') + std::string(4000000, 'a'));
  ASSERT_TRUE(Insert("c").Done());
  EXPECT_EQ(GapSize(), static_cast<ptrdiff_t>(4000000 + piece) / 4);
  EXPECT_EQ(Text(), std::string(piece, 'b') + "c" + std::string(4000000, 'a'));
}

}  // namespace
