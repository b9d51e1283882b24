// BuildTextArgument through its own interface: the capacity is never
// overrun, an insertion that does not fit stores nothing of itself, the
// cursor ends on the terminator and the command end is put back after a
// register name was read inside the argument.
#include <string>

#include "base/command_text.h"
#include "interpreter/text_argument.h"
#include "qregisters/qregisters.h"
#include "search_fixture.h"

namespace {

// Each test calls Build, which lays a fresh guarded area and runs the builder on one command, then
// compares Built, the guard bytes and the Command pointers with what should remain. Built relies
// on the length of a successful Build; after a failed one length_ may still hold its marker, far
// beyond the area.
class BuilderTest : public SearchTest {
 protected:
  static constexpr unsigned char Guard = 0xA5;
  // Builds the argument after the command character 'S' of `command`.
  Result Build(const std::string& command, std::size_t capacity) {
    text_ = command;
    SetCommandText(text_);
    // Guard fills the capacity too, not just the four bytes after it, so a partial store inside
    // the capacity also shows.
    area_.assign(capacity + 4, Guard);
    length_ = 12345;
    return BuildTextArgument(area_.data(), capacity, length_);
  }
  std::string Built() const { return std::string(area_.begin(), area_.begin() + static_cast<ptrdiff_t>(length_)); }
  bool GuardsIntact(std::size_t from) const {
    for (std::size_t i = from; i < area_.size(); ++i) {
      if (area_[i] != Guard) return false;
    }
    return true;
  }

  std::string text_;
  std::basic_string<unsigned char> area_;
  std::size_t length_ = 0;
};

TEST_F(BuilderTest, FillsTheCapacityAndNoMore) {
  ASSERT_TRUE(Build("Sabc\x1b", 3).Done());
  EXPECT_EQ(Built(), "abc");
  EXPECT_EQ(*Command.CommandCursor, 27);
  EXPECT_TRUE(GuardsIntact(3));
  EXPECT_TRUE(Build("Sabcd\x1b", 3).Failed());
  EXPECT_EQ(Errors.LastError, STL);
  EXPECT_EQ(length_, 12345u);
  EXPECT_TRUE(GuardsIntact(3));
  // "ab" leaves one place, too few for what ^Ex stores.
  EXPECT_TRUE(Build("Sab^Ex\x1b", 3).Failed());
  EXPECT_EQ(Errors.LastError, STL);
  EXPECT_TRUE(GuardsIntact(3));
}

TEST_F(BuilderTest, AnInsertionThatDoesNotFitStoresNothing) {
  QRegisters.CurrentQRegister = &QRegisters.GlobalQRegisters[10];
  ASSERT_TRUE(AppendQRegisterText(reinterpret_cast<const unsigned char*>("xyz"), 3).Done());
  // One letter plus the three of the register fill the capacity of 4 exactly; "ab" plus three
  // below would need 5.
  ASSERT_TRUE(Build("Sa^EQa\x1b", 4).Done());
  EXPECT_EQ(Built(), "axyz");
  EXPECT_TRUE(Build("Sab^EQa\x1b", 4).Failed());
  EXPECT_EQ(Errors.LastError, STL);
  // Checked from 2, inside the capacity: not even the "xy" that had room was stored.
  EXPECT_TRUE(GuardsIntact(2));
  EmptyQRegister(QRegisters.GlobalQRegisters[10]);
}

TEST_F(BuilderTest, TheCommandEndIsPutBackAfterAName) {
  // The text after the first escape makes the argument's end differ from the command's end.
  const std::string command = "S^EQ.~\033Iz\033";
  ASSERT_TRUE(Build(command, 10).Failed());
  EXPECT_EQ(Errors.LastError, IQN);
  EXPECT_EQ(Command.CommandEnd, Command.CommandStart + command.size() - 1);
  const std::string good = "Sa^EUb\033Iz\033";
  // Only the low byte of 0x141 is stored: 0x41, 'A'.
  QRegisters.GlobalQRegisters[11].Number = 0x141;
  ASSERT_TRUE(Build(good, 10).Done());
  EXPECT_EQ(Built(), "aA");
  EXPECT_EQ(Command.CommandCursor, Command.CommandStart + 6);
  EXPECT_EQ(Command.CommandEnd, Command.CommandStart + good.size() - 1);
  QRegisters.GlobalQRegisters[11].Number = 0;
}

TEST_F(BuilderTest, TheCaseModeStartsAfreshForEachArgument) {
  SearchArea.TextCaseMode = 2;
  // Mode 2 raises a, ^V^V lowers b and ^W raises c alone; the next argument gives "D", so ^V^V has
  // not lasted.
  ASSERT_TRUE(Build("Sa^V^Vb^Wc\x1b", 10).Done());
  EXPECT_EQ(Built(), "AbC");
  ASSERT_TRUE(Build("Sd\x1b", 10).Done());
  EXPECT_EQ(Built(), "D");
}

}  // namespace
