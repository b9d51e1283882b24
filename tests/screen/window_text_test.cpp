// What the window keeps of the text without reading all of it: the line ends
// the buffer counts as it changes, the pointer's line from the nearest known
// one, the window's first row following changes before it, and its place
// around the pointer.
#include <cstring>
#include <string>

#include "base/mode_flags.h"
#include "buffer/buffer_fixture.h"
#include "files/streams.h"
#include "screen/screen.h"
#include "screen/screen_state.h"

namespace {

// Drives the window's bookkeeping directly on the edit buffer, without drawing on a terminal.
// Watch loads a text and starts the tracking, a test then edits or moves the pointer, and
// FollowTextChanges or PlaceWindow brings the state in Screen up to date before it is checked.
// Screen, EditBuffer, Streams and ModeFlags outlive a single call, so the fixture sets Screen
// afresh around each test. Lines and LineAt supply a text whose line starts can be computed, which
// lets expected positions be written as line numbers.
class WindowTextTest : public BufferTest {
 protected:
  void SetUp() override {
    BufferTest::SetUp();
    Screen = ScreenState{};
    // Ten rows less three of dialogue and one for the status row leave the six that the placement
    // tests count on.
    Screen.Rows = 10;
    Screen.Columns = 20;
    Screen.ScrollingLines = 3;  // six rows of window
  }
  void TearDown() override {
    // Watching is switched off while the buffer still stands, before the base class takes its
    // turn.
    WatchTextChanges(false);
    Screen = ScreenState{};
    BufferTest::TearDown();
  }
  // Loads the text and watches it from there, as a window coming on does.
  static void Watch(const std::string& text, int32_t dot) {
    Load(text, dot);
    WatchTextChanges(true);
    // Recorded after loading, so that the loaded text is the starting point and does not itself
    // count as a change.
    Screen.LastSize = TextSize();
    Screen.LastLineEnds = EditBuffer.LineEnds;
  }
  // Recounts from the characters themselves, as an independent check on the running count. Codes
  // 10 to 12 are LF, VT and FF, all of which end a line; CR does not.
  static int64_t CountedLineEnds(int32_t from, int32_t to) {
    int64_t count = 0;
    for (int32_t p = from; p < to; ++p) count += CharAt(p) >= 10 && CharAt(p) <= 12 ? 1 : 0;
    return count;
  }
  // As an update does: the changes followed first.
  static void ExpectLinesCounted(const char* step) {
    FollowTextChanges();
    EXPECT_EQ(EditBuffer.LineEnds, CountedLineEnds(0, TextSize())) << step;
    EXPECT_EQ(PointerLine(), CountedLineEnds(0, Dot()) + 1) << step;
    // The text behind the last line end counts as a line even when it is empty.
    EXPECT_EQ(LineTotal(), EditBuffer.LineEnds + 1) << step;
  }
  static std::string Lines(int count) {
    std::string text;
    for (int k = 0; k < count; ++k) text += "line " + std::to_string(k) + "\n";
    return text;
  }
  // The position of the start of line k (from 0) of Lines().
  static int32_t LineAt(int k) {
    int32_t p = 0;
    for (int line = 0; line < k; ++line) p += static_cast<int32_t>(("line " + std::to_string(line) + "\n").size());
    return p;
  }
};

TEST_F(WindowTextTest, TheLineEndsAndThePointersLineFollowEveryChange) {
  Watch("one\ntwo\vthree\fx\n", 5);
  ExpectLinesCounted("watched");
  ASSERT_TRUE(Insert("a\nb\n\n").Done());
  ExpectLinesCounted("inserted");
  DeleteBeforePointer(3);
  ExpectLinesCounted("deleted before");
  DeleteAfterPointer(4);
  ExpectLinesCounted("deleted after");
  // MoveGap takes a distance from the pointer, so this goes to the end of the text and -Dot() goes
  // to its start.
  MoveGap(TextSize() - Dot());
  const std::string page = "p\nq\n";
  // Room has to be reserved before the copy writes behind the text, and the characters join the
  // text only with the commit.
  ASSERT_TRUE(ReserveBehindText(static_cast<ptrdiff_t>(page.size())));
  std::copy(page.begin(), page.end(), BehindText());
  CommitBehindText(page.size());
  ExpectLinesCounted("page read");
  DropBehindText(2);
  ExpectLinesCounted("page cut");
  MoveGap(-Dot());
  ExpectLinesCounted("pointer at the start");
  MoveGap(7);
  ExpectLinesCounted("pointer moved");
  EmptyText();
  ExpectLinesCounted("emptied");
}

TEST_F(WindowTextTest, ThePointersLineKeepsItsPlaceAcrossChangesBeforeIt) {
  Watch(Lines(40), LineAt(30));
  // This call also leaves the pointer's line as the known one, which the checks on KnownPosition
  // and KnownLineEnds rely on.
  EXPECT_EQ(PointerLine(), 31);
  FollowTextChanges();
  const int32_t deleted = LineAt(2) - LineAt(1);
  MoveGap(LineAt(2) - Dot());
  DeleteBeforePointer(deleted);
  FollowTextChanges();
  EXPECT_EQ(Screen.KnownPosition, LineAt(30) - deleted);
  EXPECT_EQ(Screen.KnownLineEnds, 29);
  ExpectLinesCounted("a line deleted before the known line");
}

TEST_F(WindowTextTest, TheWindowCentresOnAPointerThatLeftIt) {
  Watch(Lines(100), LineAt(50));
  PlaceWindow();
  EXPECT_EQ(Screen.Top, LineAt(47));
  MoveGap(LineAt(52) - Dot());
  PlaceWindow();
  EXPECT_EQ(Screen.Top, LineAt(47));
  MoveGap(LineAt(53) - Dot());
  PlaceWindow();
  EXPECT_EQ(Screen.Top, LineAt(50));
  MoveGap(-Dot());
  PlaceWindow();
  EXPECT_EQ(Screen.Top, 0);
}

TEST_F(WindowTextTest, WithHoldTheWindowMovesByWholeWindows) {
  Watch(Lines(100), LineAt(2));
  Screen.Hold = 1;
  PlaceWindow();
  EXPECT_EQ(Screen.Top, 0);
  MoveGap(LineAt(7) - Dot());
  PlaceWindow();
  EXPECT_EQ(Screen.Top, LineAt(6));
  MoveGap(LineAt(5) - Dot());
  PlaceWindow();
  EXPECT_EQ(Screen.Top, 0);
  MoveGap(LineAt(90) - Dot());
  PlaceWindow();
  EXPECT_EQ(Screen.Top, LineAt(87));
}

TEST_F(WindowTextTest, TheTopFollowsChangesBeforeItAndStaysForChangesAfterIt) {
  Watch(Lines(100), LineAt(50));
  PlaceWindow();
  ASSERT_EQ(Screen.Top, LineAt(47));
  ASSERT_TRUE(Insert("more\n").Done());
  PlaceWindow();
  EXPECT_EQ(Screen.Top, LineAt(47));
  MoveGap(LineAt(3) - Dot());
  ASSERT_TRUE(Insert("x").Done());
  // Brings the pointer back inside the window before placing it; otherwise centring would hide
  // whether the top moved by the one inserted character, from 366 to 367.
  MoveGap(LineAt(50) + 1 - Dot());
  PlaceWindow();
  EXPECT_EQ(Screen.Top, LineAt(47) + 1);
}

TEST_F(WindowTextTest, ALongLineWrapsAndTheWindowFindsThePointersRow) {
  Watch(std::string(1000, 'a'), 500);
  PlaceWindow();
  // At 20 columns position 500 starts row 25 of the single line, and three rows above it is 22 *
  // 20 = 440. The top can thus lie inside a line.
  EXPECT_EQ(Screen.Top, 440);
  const std::vector<ScreenRow> rows = WantedRows();
  // Six rows of text and the status row.
  ASSERT_EQ(rows.size(), 7u);
  EXPECT_TRUE(rows[3].Cells[0].Reverse);
}

// The status row as text, every cell in reverse video.
std::string StatusText() {
  std::string text;
  for (const ScreenCell& cell : StatusRow().Cells) {
    EXPECT_TRUE(cell.Reverse);
    text.append(reinterpret_cast<const char*>(cell.Bytes.data()), cell.Length);
  }
  return text;
}

// An open output file's name takes the place of the input file's, while the page number still
// comes from the input. The row is filled with "=" to the width, and a narrow one cuts it off.
TEST_F(WindowTextTest, TheStatusRowNamesTheFileBeingEdited) {
  Screen.Columns = 48;
  Watch(Lines(10), LineAt(2) + 3);
  FollowTextChanges();
  EXPECT_EQ(StatusText(), "== line 3/11 == .=17 Z=70 ======================");
  std::strcpy(Streams.InputSlots[0].Name, "in.txt");
  Streams.InputSlots[0].Open = true;
  EXPECT_EQ(StatusText(), "== in.txt == line 3/11 == .=17 Z=70 ============");
  std::strcpy(Streams.OutputSlots[0].TargetName, "out.txt");
  Streams.OutputSlots[0].Open = true;
  EXPECT_EQ(StatusText(), "== out.txt == line 3/11 == .=17 Z=70 ===========");
  Streams.InputSlots[0].PagesRead = 2;
  EXPECT_EQ(StatusText(), "== out.txt == line 3/11 == .=17 Z=70 == page 2 =");
  Screen.Columns = 12;
  EXPECT_EQ(StatusText(), "== out.txt =");
  // TearDown resets Screen but not Streams, so the open files are cleared here.
  Streams = StreamState{};
}

// SetScreenParameter returns the value in force afterwards, so a refused change shows as the old
// value or 0. Parameter 3 turns 5 into 1. Parameter 6 falls back to the start of a line: 30 gives
// 28, and values outside the text give its end or 0.
TEST_F(WindowTextTest, TheParametersTakeOnlyWhatTheTableAllows) {
  Screen.ScrollingLines = 0;
  Load(Lines(10), 0);
  const int32_t kind = ScreenParameter(0);
  EXPECT_EQ(SetScreenParameter(0, 7), kind);
  EXPECT_EQ(SetScreenParameter(4, 7), 0);
  EXPECT_EQ(SetScreenParameter(8, 7), 0);
  EXPECT_EQ(ScreenParameter(-1), 0);
  EXPECT_EQ(SetScreenParameter(3, 5), 1);
  EXPECT_EQ(SetScreenParameter(5, 0), 0);
  EXPECT_EQ(SetScreenParameter(6, LineAt(4) + 2), LineAt(4));
  EXPECT_EQ(SetScreenParameter(6, 100000), TextSize());
  EXPECT_EQ(SetScreenParameter(6, -5), 0);
}

TEST_F(WindowTextTest, NoWindowIsMadeWhereTheTerminalIsNoScope) {
  Screen.ScrollingLines = 0;
  ModeFlags.ET = static_cast<uint16_t>(ModeFlags.ET & ~EtReadOnly512);
  EXPECT_EQ(SetScreenParameter(7, 8), 0);
  EXPECT_FALSE(ScreenIsOn());
  EXPECT_FALSE(EditBuffer.WatchChanges);
}

}  // namespace
