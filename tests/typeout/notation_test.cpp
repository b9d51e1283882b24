// EchoChar and TypeText: the bytes of every notation, case flagging, image
// mode, the grouping of writes and the stop on an abort.
#include <string>

#include "host/host.h"
#include "typeout/terminal_capture.h"

namespace {

struct EchoCase {
  unsigned char Char;
  std::string Echoed;
};

// Control characters show as a caret and the code plus 64, so 26 gives ^Z. The exceptions are
// escape, shown as a dollar sign, bell, which also sounds, and the format characters. A form feed
// is a return and four line feeds, a vertical tab four line feeds, and 127 shows as nothing.
const EchoCase EchoCases[] = {
    {'A', "A"}, {' ', " "}, {'~', "~"},         {0, "^@"},        {1, "^A"},     {31, "^_"}, {26, "^Z"},
    {27, "$"},  {127, ""},  {12, "\r\n\n\n\n"}, {11, "\n\n\n\n"}, {7, "\a^G"},   {8, "\b"},  {9, "\t"},
    {10, "\n"}, {13, "\r"}, {233, "\xE9"},      {128, "\x80"},    {255, "\xFF"},
};

using NotationTest = TerminalTest;

TEST_F(NotationTest, EchoCharWritesTheNotationOfEachClass) {
  for (const EchoCase& c : EchoCases) {
    EchoChar(c.Char);
    EXPECT_EQ(Output(), c.Echoed) << "character " << int{c.Char};
  }
}

TEST_F(NotationTest, EightBitCharactersAreBracketedWithoutEtBit4096) {
  // With the bit cleared, a character above 127 is typed as two hexadecimal digits in brackets, so
  // 233 becomes [E9], both from EchoChar and from TypeText.
  ModeFlags.ET = static_cast<int16_t>(InitialET & ~EtEightBit);
  EchoChar(233);
  EXPECT_EQ(Output(), "[E9]");
  EchoChar(128);
  EXPECT_EQ(Output(), "[80]");
  const std::string text = "a\xE9z";
  TypeText(Bytes(text), Bytes(text) + text.size());
  EXPECT_EQ(Output(), "a[E9]z");
}

// Here TypeText differs from EchoChar, which sends a backspace as it is.
TEST_F(NotationTest, TypeTextShowsBackspaceAsCaretH) {
  const std::string text = "a\bb\x01\x1b\x7f\r\n";
  TypeText(Bytes(text), Bytes(text) + text.size());
  EXPECT_EQ(Output(), "a^Hb^A$\r\n");
}

// EU 0 flags lower case and 1 flags upper case with an apostrophe before the letter, which is then
// typed in upper case. At 2 and -2 letters are raised without a flag, and at -1 they stay as they
// are.
TEST_F(NotationTest, CaseFlaggingFollowsEu) {
  const struct {
    int16_t Eu;
    const char* Typed;
  } cases[] = {{-1, "aB1"}, {0, "'AB1"}, {1, "A'B1"}, {2, "AB1"}, {-2, "AB1"}};
  const std::string text = "aB1";
  for (const auto& c : cases) {
    ModeFlags.EU = c.Eu;
    TypeText(Bytes(text), Bytes(text) + text.size());
    EXPECT_EQ(Output(), c.Typed) << "EU " << c.Eu;
  }
}

TEST_F(NotationTest, ImageModeWritesTheStretchUnconvertedInOneWrite) {
  ModeFlags.ET = static_cast<int16_t>((InitialET & ~EtEightBit) | EtImageOutput);
  ModeFlags.EU = 0;
  // The explicit length of 7 covers the bytes up to the first line feed. The NUL is added on its
  // own, since a plain literal would end at it.
  const std::string text = std::string("aB\x1b\b\x07\xE9\n", 7) + std::string(1, '\0') + "z\n";
  TypeText(Bytes(text), Bytes(text) + text.size());
  // The text holds two line feeds, so outside image mode it would take more than one write.
  ASSERT_EQ(Writes().size(), 1u);
  EXPECT_EQ(Output(), text);
}

TEST_F(NotationTest, EachLineGoesOutInOneWrite) {
  // The octal 013 is a vertical tab, which ends a write just as a line feed does; the unfinished
  // last line goes out when TypeText ends.
  const std::string text = "ab\001\ncd\013ef";
  TypeText(Bytes(text), Bytes(text) + text.size());
  const std::vector<std::string> expected = {"ab^A\n", "cd\n\n\n\n", "ef"};
  EXPECT_EQ(Writes(), expected);
}

TEST_F(NotationTest, ALongLineTakesFewWrites) {
  const std::string text(5000, 'x');
  TypeText(Bytes(text), Bytes(text) + text.size());
  // At most 19 writes for 5000 bytes means over 260 bytes a write on average, which typing byte by
  // byte would miss by far.
  EXPECT_LT(Writes().size(), 20u);
  EXPECT_EQ(Output(), text);
}

// The flag is set before the call, so not even the first character may go out.
TEST_F(NotationTest, TypingStopsWhenAbortIsSet) {
  Command.AbortFlag = true;
  const std::string text = "abc\ndef";
  TypeText(Bytes(text), Bytes(text) + text.size());
  EXPECT_EQ(Output(), "");
}

// The pending interrupt is used up and turned into the abort flag, which TearDown clears so that
// the next test can type.
TEST_F(NotationTest, AnInterruptStopsTypingAndSetsAbort) {
  HostInterruptPending = true;
  const std::string text = "abc";
  TypeText(Bytes(text), Bytes(text) + text.size());
  EXPECT_EQ(Output(), "");
  EXPECT_TRUE(Command.AbortFlag);
  EXPECT_FALSE(HostInterruptPending);
}

}  // namespace
