// The emulator the screen tests read: cells in UTF-8 with wide characters
// taking two columns, attributes, the cursor and the alternate screen.
#include <gtest/gtest.h>

#include "support/virtual_terminal.h"

namespace {

TEST(VirtualTerminal, ShowsCellsAttributesTheCursorAndTheAlternateScreen) {
  VirtualTerminal screen(4, 10);
  screen.Feed(
      "a\xe4\xbd\xa0"
      "b\r\n\x1b[7mX\x1b[m\x1b[1mY\x1b[m");
  EXPECT_EQ(screen.Row(0),
            "a\xe4\xbd\xa0"
            "b");
  EXPECT_EQ(screen.Cell(0, 1), "\xe4\xbd\xa0");
  EXPECT_EQ(screen.Cell(0, 2), "");
  EXPECT_EQ(screen.Cell(0, 3), "b");
  EXPECT_TRUE(screen.Reverse(1, 0));
  EXPECT_FALSE(screen.Reverse(1, 1));
  EXPECT_TRUE(screen.Bold(1, 1));
  EXPECT_EQ(screen.CursorRow(), 1);
  EXPECT_EQ(screen.CursorColumn(), 2);
  EXPECT_FALSE(screen.AlternateScreen());
  screen.Feed("\x1b[?1049h");
  EXPECT_TRUE(screen.AlternateScreen());
  EXPECT_EQ(screen.Row(0), "");
  screen.Feed("\x1b[?1049l");
  EXPECT_FALSE(screen.AlternateScreen());
  EXPECT_EQ(screen.Text(),
            "a\xe4\xbd\xa0"
            "b\nXY\n\n\n");
  screen.Resize(2, 5);
  EXPECT_EQ(screen.Rows(), 2);
  EXPECT_EQ(screen.Columns(), 5);
}

}  // namespace
