// The message line: the visible form of inserted characters, the place of
// the insertion in the table text, and the 128-byte area that no insertion
// can overrun.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "errors/errors.h"

namespace {

// Two layers are tested here: FormatMessageChar, which turns one byte into its visible form, and
// AssembleMessageLine, which puts a range of such forms into a table text. Form wraps the first
// and builds its string from the returned length. The fixture's Assemble wraps the second and
// checks the bounds on each call, so the tests that use it need only compare the text.
std::string Form(unsigned char c) {
  char form[MaxMessageCharForm + 1] = {};
  return std::string(form, FormatMessageChar(c, form));
}

// Control characters without a name get a caret and the character 64 above them, so 1 shows as ^A
// and 31 as ^_. From 127 up the form is the hexadecimal value: 233 is E9.
TEST(FormatMessageChar, WritesTheVisibleFormOfEachClass) {
  const struct {
    unsigned char Char;
    const char* Shown;
  } cases[] = {
      {0, "<NUL>"}, {9, "<TAB>"},  {10, "<LF>"},  {11, "<VT>"},  {12, "<FF>"},  {13, "<CR>"}, {27, "<ESC>"},
      {1, "<^A>"},  {7, "<^G>"},   {8, "<^H>"},   {31, "<^_>"},  {' ', " "},    {'a', "a"},   {'~', "~"},
      {'"', "\""},  {127, "[7F]"}, {128, "[80]"}, {233, "[E9]"}, {255, "[FF]"},
  };
  for (const auto& c : cases) EXPECT_EQ(Form(c.Char), c.Shown) << "character " << int{c.Char};
}

TEST(FormatMessageChar, NoFormIsLongerThanTheDeclaredMaximum) {
  for (int c = 0; c < 256; ++c) EXPECT_LE(Form(static_cast<unsigned char>(c)).size(), MaxMessageCharForm);
}

class MessageLineTest : public testing::Test {
 protected:
  // Assembles into an area larger than the line, to see that nothing past
  // MessageLineSize is touched.
  std::string Assemble(ErrorCode code, const std::string& insertion) {
    // The filler makes a write past the line visible, since a byte there would no longer be '#'.
    std::memset(area_, '#', sizeof area_);
    const auto* first = reinterpret_cast<const unsigned char*>(insertion.data());
    const std::size_t length = AssembleMessageLine(code, first, first + insertion.size(), area_);
    EXPECT_EQ(length, std::strlen(area_));
    // Strictly less, because the closing NUL needs a byte of the area too.
    EXPECT_LT(length, MessageLineSize);
    for (std::size_t i = MessageLineSize; i < sizeof area_; ++i) EXPECT_EQ(area_[i], '#') << "byte " << i;
    return std::string(area_, length);
  }
  // The characters an insertion may take in the line of code.
  static std::size_t Room(ErrorCode code) { return MessageLineSize - 2 - (std::strlen(ErrorText(code)) - 2); }

 private:
  char area_[MessageLineSize + 64];
};

// The insertion may stand between quotes, between exclamation marks, inside a sentence as for UFI,
// or be the whole text after the code as for SYS.
TEST_F(MessageLineTest, PutsTheInsertionInPlaceOfPercentS) {
  EXPECT_EQ(Assemble(ILL, "\x07"), "?ILL   Illegal command \"<^G>\"");
  EXPECT_EQ(Assemble(SRH, "a\tb\xE9"), "?SRH   Search failure \"a<TAB>b[E9]\"");
  EXPECT_EQ(Assemble(TAG, "loop"), "?TAG   Missing tag !loop!");
  EXPECT_EQ(Assemble(UFI, "in.txt"), "?UFI   unable to open file in.txt for input");
  EXPECT_EQ(Assemble(SYS, "No such file"), "?SYS   No such file");
  EXPECT_EQ(Assemble(POP, "m,nT"), "?POP   Attempt to move pointer off page with \"m,nT\"");
  EXPECT_EQ(Assemble(IUC, "1"), "?IUC   Illegal character \"1\" following ^");
}

TEST_F(MessageLineTest, ARangeMayHoldNulBytes) {
  // The explicit length 3 is needed, as a string built from the bare literal would end at the NUL.
  EXPECT_EQ(Assemble(SRH, std::string("a\0b", 3)), "?SRH   Search failure \"a<NUL>b\"");
  EXPECT_EQ(Assemble(SRH, ""), "?SRH   Search failure \"\"");
}

// The line holds a question mark, the table text without its %s, the insertion and a NUL. For SRH
// that is 1 + 23 + 103 + 1 = 128, so 103 characters fit.
TEST_F(MessageLineTest, AnInsertionThatJustFitsIsKeptWhole) {
  const std::string insertion(Room(SRH), 'x');
  const std::string line = Assemble(SRH, insertion);
  EXPECT_EQ(line, "?SRH   Search failure \"" + insertion + "\"");
  EXPECT_EQ(line.size(), MessageLineSize - 1);
}

// One character more than fits costs several, because the three dots also need room before the
// closing quote.
TEST_F(MessageLineTest, ALongerInsertionIsCutAndKeepsTheEndOfTheLine) {
  const std::string line = Assemble(SRH, std::string(Room(SRH) + 1, 'x'));
  EXPECT_EQ(line.size(), MessageLineSize - 1);
  EXPECT_EQ(line.substr(0, 24), "?SRH   Search failure \"x");
  EXPECT_EQ(line.substr(line.size() - 5), "x...\"");
}

TEST_F(MessageLineTest, AVeryLongInsertionIsCutBetweenWholeForms) {
  // Each tab takes the five characters of <TAB>, so the insertion would need 100000.
  const std::string line = Assemble(UFO, std::string(20000, '\t'));
  const std::string head = "?UFO   unable to open file ";
  const std::string tail = "... for output";
  ASSERT_EQ(line.substr(0, head.size()), head);
  ASSERT_EQ(line.substr(line.size() - tail.size()), tail);
  const std::string forms = line.substr(head.size(), line.size() - head.size() - tail.size());
  // A remainder would mean that the cut fell inside a form.
  EXPECT_EQ(forms.size() % 5, 0u);
  EXPECT_GT(forms.size(), 5 * 10u);
  for (std::size_t i = 0; i < forms.size(); i += 5) EXPECT_EQ(forms.substr(i, 5), "<TAB>");
}

}  // namespace
