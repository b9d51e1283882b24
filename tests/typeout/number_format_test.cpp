// FormatNumber: the text of each radix at the edges of the 32-bit range, and
// the 13-byte area that holds the longest of them.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "terminal/terminal.h"

namespace {

struct NumberCase {
  int32_t Value;
  int Radix;
  const char* Text;
};

// Only radix 10 has a sign. The others show the 32-bit pattern as unsigned, so -8 in octal is 2^32
// - 8, or 37777777770. The longest texts, such as -2147483648, take 11 characters.
constexpr NumberCase NumberCases[] = {
    {0, 10, "0"},
    {0, 8, "0"},
    {0, 16, "0"},
    {7, 10, "7"},
    {1234, 10, "1234"},
    {-1, 10, "-1"},
    {-1, 8, "37777777777"},
    {-1, 16, "FFFFFFFF"},
    {INT_MIN, 10, "-2147483648"},
    {INT_MIN, 8, "20000000000"},
    {INT_MIN, 16, "80000000"},
    {INT_MAX, 10, "2147483647"},
    {INT_MAX, 8, "17777777777"},
    {INT_MAX, 16, "7FFFFFFF"},
    {8, 8, "10"},
    {-8, 8, "37777777770"},
    {-16, 16, "FFFFFFF0"},
    {171, 16, "AB"},
    {10, 2, "A"},  // any radix but 10 and 8 is hexadecimal
};

// Points the formatter at an area of the test's own, with 8 bytes past the buffer size that must
// keep their filling, so that a write beyond the end is noticed.
class FormatNumberTest : public testing::Test {
 protected:
  void SetUp() override {
    std::memset(area_, '#', sizeof area_);
    saved_ = TerminalOut.NumberBuffer;
    TerminalOut.NumberBuffer = area_;
  }
  // Puts the old pointer back, as area_ goes away with this object.
  void TearDown() override { TerminalOut.NumberBuffer = saved_; }

  // Takes the length from NumberLength and so relies on no terminator.
  std::string Formatted() const { return std::string(reinterpret_cast<const char*>(area_), TerminalOut.NumberLength); }
  bool GuardIntact() const {
    for (std::size_t i = NumberBufferSize; i < sizeof area_; ++i) {
      if (area_[i] != '#') return false;
    }
    return true;
  }

 private:
  unsigned char area_[NumberBufferSize + 8];
  unsigned char* saved_ = nullptr;
};

TEST_F(FormatNumberTest, WritesEachRadixWithoutLeadingZeros) {
  for (const NumberCase& c : NumberCases) {
    FormatNumber(c.Value, c.Radix);
    EXPECT_EQ(Formatted(), c.Text) << c.Value << " in radix " << c.Radix;
    EXPECT_TRUE(GuardIntact());
  }
}

// The longest text comes first: were the second call to append, the result would be -21474836485.
TEST_F(FormatNumberTest, StartsAgainAtTheBeginningOnEachCall) {
  FormatNumber(INT_MIN, 10);
  FormatNumber(5, 10);
  EXPECT_EQ(Formatted(), "5");
}

}  // namespace
