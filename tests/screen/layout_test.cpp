// The layout of text into rows, tried apart from the buffer and the terminal:
// each case lays a text out at a width and reads the rows back with the
// reverse-video cells in braces and the rows joined by '|'.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen/layout.h"

namespace {

// Checks LayOut and LabelRow by turning their cells back into plain strings. An entry of the case
// table goes through LayOutWhole, which builds the request, and then Shown, which writes the rows
// out for comparison with the expected string. The tests after the table cover what that string
// cannot tell: where rows start and end, which row holds the pointer, text handed over in two
// pieces, a limit on rows, and label rows. The cases share only constant data, so their order does
// not matter.
struct LayoutCase {
  const char* Name;
  // Built from a plain literal, so a NUL byte would end the text early.
  std::string Text;
  // A byte offset, not a column or a character count. An offset past the text leaves no cell
  // reversed: the tab case uses 20 with 11 bytes.
  ptrdiff_t Pointer;
  int Width;
  bool SeeAll;
  bool Utf8;
  const char* Rows;
};

// Braces are written only where the reverse state changes, so neighbouring reverse cells share one
// pair: a tab under the pointer from column 9 to 16 reads as seven blanks in braces. The state
// starts afresh in each row, so a reverse run that wraps is closed and opened again, as in
// "abc{^}|{A}".
std::string Shown(const LayoutResult& result) {
  std::string shown;
  for (const LaidOutRow& row : result.Rows) {
    if (&row != &result.Rows.front()) shown += '|';
    bool reverse = false;
    for (const ScreenCell& cell : row.Row.Cells) {
      if (cell.Reverse != reverse) shown += cell.Reverse ? '{' : '}';
      reverse = cell.Reverse;
      shown.append(reinterpret_cast<const char*>(cell.Bytes.data()), cell.Length);
    }
    if (reverse) shown += '}';
  }
  return shown;
}

// Puts the whole text in Before and leaves After and First at their defaults, so row positions
// equal byte offsets in c.Text. The request points into c.Text, which therefore has to live until
// LayOut returns.
LayoutResult LayOutWhole(const LayoutCase& c) {
  LayoutRequest request;
  request.Before = {reinterpret_cast<const unsigned char*>(c.Text.data()), c.Text.size()};
  request.ReachesEnd = true;
  request.Pointer = c.Pointer;
  request.Width = c.Width;
  request.SeeAll = c.SeeAll;
  request.Utf8 = c.Utf8;
  // More rows than any case needs, so the limit never cuts a result short.
  request.MostRows = 100;
  return LayOut(request);
}

// clang-format off
const LayoutCase Cases[] = {
    {"empty buffer", "", 0, 10, false, false, "{ }"},
    {"pointer at the end", "ab", 2, 10, false, false, "ab{ }"},
    {"pointer on a character", "abc", 1, 10, false, false, "a{b}c"},
    {"pointer at a line end", "ab\ncd", 2, 10, false, false, "ab{ }|cd"},
    {"row after the last line end", "ab\n", 3, 10, false, false, "ab|{ }"},
    {"tabs to multiples of 8", "a\tb\t\tc", 3, 30, false, false, "a       b{       }        c"},
    {"a tab stops at the row's end", "abcdefghi\tx", 20, 12, false, false, "abcdefghi   |x"},
    {"CR before LF does not show", "ab\r\ncd", 6, 10, false, false, "ab|cd{ }"},
    {"pointer on the hidden CR", "ab\r\ncd", 2, 10, false, false, "ab{ }|cd"},
    {"a lone CR in notation", "a\rb", 3, 10, false, false, "a^Mb{ }"},
    {"VT and FF end lines", "a\vb\fc", 0, 10, false, false, "{a}|b|c"},
    {"control characters", "\x01\x1b\x7f", 1, 10, false, false, "^A{$}^?"},
    {"wrapping at the exact width", "abcdefgh", 0, 4, false, false, "{a}bcd|efgh"},
    {"a full row then its line end", "abcd\nef", 4, 4, false, false, "abcd|{ }|ef"},
    {"a full row then the pointer at the end", "abcd", 4, 4, false, false, "abcd|{ }"},
    {"notation wraps as typed text", "abc\x01", 3, 4, false, false, "abc{^}|{A}"},
    {"UTF-8 at a UTF-8 locale", "\xc3\xa9t\xc3\xa9", 3, 10, false, true, "\xc3\xa9t{\xc3\xa9}"},
    {"UTF-8 elsewhere in hexadecimal", "\xc3\xa9", 2, 10, false, false, "[C3][A9]{ }"},
    {"invalid UTF-8 in hexadecimal", "\xc3(\xff\xe2\x82", 5, 20, false, true, "[C3]([FF][E2][82]{ }"},
    {"an overlong form is no character", "\xc0\xaf", 2, 20, false, true, "[C0][AF]{ }"},
    {"the pointer inside a sequence", "\xc3\xa9", 1, 20, false, true, "[C3]{[A9]}"},
    {"a wide character that does not fit", "abc\xe4\xb8\xad", 0, 4, false, true, "{a}bc|\xe4\xb8\xad"},
    {"a wide character that fits", "ab\xe4\xb8\xad", 2, 4, false, true, "ab{\xe4\xb8\xad}"},
    {"a combining mark joins its character", "e\xcc\x81x", 0, 10, false, true, "{e\xcc\x81}x"},
    {"a combining mark on a letter", "\xc3\xa9\xcc\x81", 0, 10, false, true, "{\xc3\xa9\xcc\x81}"},
    {"see-all shows tabs and line ends", "a\tb\r\nc", 6, 20, true, false, "a^Ib^M^J|c{ }"},
    {"see-all pointer on a line end", "a\nb", 1, 20, true, false, "a{^J}|b"},
};
// clang-format on

class LayoutTable : public testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutTable, RowsShowTheText) {
  const LayoutCase& c = GetParam();
  EXPECT_EQ(Shown(LayOutWhole(c)), c.Rows);
}

// GoogleTest accepts only letters, digits and underscores in these names and wants them distinct,
// so two case names must not differ in punctuation alone. The cast matters because isalnum is
// undefined for negative char values.
std::string CaseName(const testing::TestParamInfo<LayoutCase>& info) {
  std::string name;
  for (const char* p = info.param.Name; *p != '\0'; ++p)
    name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Screen, LayoutTable, testing::ValuesIn(Cases), CaseName);

// At width 4 the text gives "abcd", "ef" and "gh". The second row ends at 7, not 6, because its
// line end belongs to it, and the next row starts right there. Pointer 8 is the "h" in row 2.
TEST(Layout, RowsKnowTheirPositionsAndThePointersRow) {
  const LayoutResult result = LayOutWhole({"", "abcdef\ngh", 8, 4, false, false, ""});
  ASSERT_EQ(result.Rows.size(), 3u);
  EXPECT_EQ(result.Rows[0].Start, 0);
  EXPECT_EQ(result.Rows[1].Start, 4);
  EXPECT_EQ(result.Rows[1].End, 7);
  EXPECT_EQ(result.Rows[2].Start, 7);
  EXPECT_EQ(result.PointerRow, 2);
}

// First gives the text's first byte position 10, so "ab" and its line end take 10 to 12, "c" is at
// 13 and "d", the first byte of After, is at 14. The second row joins both pieces and ends at 16,
// behind its line end; "ef" would be a third row and is left out.
TEST(Layout, StopsAtTheMostRowsAndAcrossTheGap) {
  const std::string before = "ab\nc";
  const std::string after = "d\nef\ngh";
  LayoutRequest request;
  request.Before = {reinterpret_cast<const unsigned char*>(before.data()), before.size()};
  request.After = {reinterpret_cast<const unsigned char*>(after.data()), after.size()};
  request.First = 10;
  request.Pointer = 14;
  request.MostRows = 2;
  const LayoutResult result = LayOut(request);
  EXPECT_EQ(Shown(result), "ab|c{d}");
  EXPECT_EQ(result.Rows[1].Start, 13);
  EXPECT_EQ(result.Rows[1].End, 16);
}

// The tab becomes the two cells ^I, which makes the label 8 cells long, and four fill characters
// bring it to 12.
TEST(Layout, LabelsFillTheRowInReverseVideo) {
  const std::string label = "== a\tb ";
  const ScreenRow row = LabelRow({reinterpret_cast<const unsigned char*>(label.data()), label.size()}, 12, false, '=');
  std::string shown;
  for (const ScreenCell& cell : row.Cells) {
    EXPECT_TRUE(cell.Reverse);
    shown.append(reinterpret_cast<const char*>(cell.Bytes.data()), cell.Length);
  }
  EXPECT_EQ(shown, "== a^Ib ====");
  // A label longer than the width is cut to it rather than wrapped.
  EXPECT_EQ(LabelRow({reinterpret_cast<const unsigned char*>(label.data()), label.size()}, 4, false, '=').Cells.size(),
            4u);
}

}  // namespace
