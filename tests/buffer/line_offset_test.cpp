// LineOffset against a byte-at-a-time reading of its definition, over many
// random texts of every terminator density, with the gap and the free area
// filled with line feeds so that any read outside the text shows.
#include <climits>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "base/char_class.h"
#include "buffer_fixture.h"

namespace {

using LineOffsetTest = BufferTest;

ptrdiff_t ReferenceLineOffset(int32_t n) {
  const int32_t dot = Dot();
  int64_t count = 0;
  if (n > 0) {
    for (int32_t p = dot; p < TextSize(); ++p) {
      if (IsLineTerminator(CharAt(p)) && ++count == n) return p + 1 - dot;
    }
    return TextSize() - dot;
  }
  for (int32_t p = dot - 1; p >= 0; --p) {
    if (IsLineTerminator(CharAt(p)) && ++count == 1 - int64_t{n}) return p + 1 - dot;
  }
  return -dot;
}

void PoisonOutsideText() {
  std::memset(EditBuffer.Block + EditBuffer.GapStart, '\n', static_cast<std::size_t>(GapSize()));
  std::memset(EditBuffer.Block + EditBuffer.TextEnd + 1, '\n', static_cast<std::size_t>(FreeSize()));
}

TEST_F(LineOffsetTest, GivesTheBoundariesOfTheExampleText) {
  Load("\nfoo\nbar", 8);
  EXPECT_EQ(LineOffset(0), -3);
  EXPECT_EQ(LineOffset(-1), -7);
  EXPECT_EQ(LineOffset(-2), -8);
  EXPECT_EQ(LineOffset(-9), -8);
  MoveGap(-8);
  EXPECT_EQ(LineOffset(1), 1);
  EXPECT_EQ(LineOffset(0), 0);
  EXPECT_EQ(LineOffset(INT32_MIN), 0);
}

TEST_F(LineOffsetTest, WithoutTerminatorsReachesTheEnds) {
  Load(std::string(1000, 'x'), 300);
  PoisonOutsideText();
  const int32_t counts[] = {1, 2, 999, INT32_MAX, 0, -1, -500, INT32_MIN};
  for (int32_t n : counts) EXPECT_EQ(LineOffset(n), n > 0 ? 700 : -300) << n;
}

// Bytes next to the terminators in value, and the terminators with the high
// bit set, are the ones a faulty word test would take for terminators.
const unsigned char Neighbours[] = {'a', ' ', 0, 9, 13, 127, 128, 138, 139, 140, 255};

std::string RandomText(std::mt19937& random, std::size_t length, double terminatorShare) {
  std::bernoulli_distribution terminator(terminatorShare);
  std::uniform_int_distribution<int> kind(0, 2);
  std::uniform_int_distribution<std::size_t> other(0, sizeof Neighbours - 1);
  std::string text(length, '\0');
  for (char& c : text) {
    c = static_cast<char>(terminator(random) ? 10 + kind(random) : Neighbours[other(random)]);
  }
  return text;
}

TEST_F(LineOffsetTest, AgreesWithTheDefinitionOnRandomTexts) {
  std::mt19937 random(20240611);
  const double shares[] = {0.0, 0.01, 0.1, 0.5, 1.0};
  const std::size_t lengths[] = {0, 1, 7, 8, 9, 63, 64, 65, 200, 3000, 100000};
  for (std::size_t length : lengths) {
    for (double share : shares) {
      for (int round = 0; round < (length > 5000 ? 2 : 12); ++round) {
        const std::string text = RandomText(random, length, share);
        std::uniform_int_distribution<int32_t> at(0, static_cast<int32_t>(length));
        Load(text, at(random));
        PoisonOutsideText();
        const auto lines = static_cast<int32_t>(static_cast<double>(length) * share) + 3;
        std::uniform_int_distribution<int32_t> count(-lines, lines);
        std::vector<int32_t> ns = {0, 1, -1, 2, -2, INT32_MAX, INT32_MIN, INT32_MIN + 1};
        for (int i = 0; i < 24; ++i) ns.push_back(count(random));
        for (int32_t n : ns) {
          ASSERT_EQ(LineOffset(n), ReferenceLineOffset(n))
              << "length " << length << " share " << share << " dot " << Dot() << " n " << n;
        }
      }
    }
  }
}

}  // namespace
