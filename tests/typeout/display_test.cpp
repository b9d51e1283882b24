// Typing edit-buffer text: positions on both sides of the gap, the lines of
// nT, and the display around the pointer that EV and ES ask for.
#include <string>

#include "buffer/edit_buffer.h"
#include "buffer/show.h"
#include "typeout/terminal_capture.h"

namespace {

class DisplayTest : public TerminalTest {
 protected:
  void SetUp() override {
    TerminalTest::SetUp();
    ASSERT_TRUE(AllocateEditBuffer());
  }
  void TearDown() override {
    // The buffer goes first, then the base class puts back the sink and the flags, the reverse of
    // SetUp.
    ReleaseEditBuffer();
    TerminalTest::TearDown();
  }
  // MoveGap takes a distance, not a position: with the pointer at the end of the 19 bytes of
  // Lines, a dot of 10 asks for a move of -9.
  static void Load(const std::string& text, int32_t dot) {
    EmptyText();
    ASSERT_TRUE(InsertText(Bytes(text), text.size()).Done());
    MoveGap(dot - TextSize());
  }
};

const std::string Lines = "one\ntwo\nthree\nfour\n";  // the pointer goes after "th"
constexpr int32_t InThree = 10;

TEST_F(DisplayTest, TypePositionsJoinsBothSidesOfTheGap) {
  Load(Lines, InThree);
  // The end is exclusive. This range spans the gap at 10; the later ones lie before it, start
  // right at it, and are empty.
  TypePositions(5, 13);
  EXPECT_EQ(Output(), "wo\nthree");
  TypePositions(0, 3);
  EXPECT_EQ(Output(), "one");
  TypePositions(InThree, 12);
  EXPECT_EQ(Output(), "re");
  TypePositions(7, 7);
  EXPECT_EQ(Output(), "");
}

TEST_F(DisplayTest, TypeLinesTypesBeforeOrAfterThePointer) {
  Load(Lines, InThree);
  // Zero types from the start of the line to the pointer, and -1 adds the line before. Counts of 9
  // and -9 stop at the ends of the text.
  const struct {
    int32_t N;
    const char* Typed;
  } cases[] = {{1, "ree\n"}, {2, "ree\nfour\n"}, {9, "ree\nfour\n"}, {0, "th"}, {-1, "two\nth"}, {-9, "one\ntwo\nth"}};
  for (const auto& c : cases) {
    TypeLines(c.N);
    EXPECT_EQ(Output(), c.Typed) << c.N << "T";
  }
}

TEST_F(DisplayTest, ShowAroundPointerHonoursLinesAndMarker) {
  Load(Lines, InThree);
  // The low byte is the marker put at the pointer, with 1 standing for a line feed. A high byte of
  // 2 adds one line on either side, and FF shows all four lines here.
  const struct {
    int16_t V;
    const char* Shown;
  } cases[] = {
      {0, ""},
      {-1, "three\n"},
      {1, "th\nree\n"},
      {'^', "th^ree\n"},
      {0x0200, "two\nthree\nfour\n"},
      {0x0200 + '|', "two\nth|ree\nfour\n"},
      {static_cast<int16_t>(0xFF00), "one\ntwo\nthree\nfour\n"},
  };
  for (const auto& c : cases) {
    ShowAroundPointer(c.V);
    EXPECT_EQ(Output(), c.Shown) << "v = " << c.V;
  }
}

}  // namespace
