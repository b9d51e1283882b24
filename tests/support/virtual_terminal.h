// A terminal emulator for the tests: fed with the bytes a program writes to
// its terminal, it keeps the screen a user would see — each cell's text and
// attributes, the cursor, and whether the alternate screen is on — so that a
// test can assert what is shown rather than which bytes drew it.
#pragma once

#include <string>
#include <string_view>

struct VTerm;
struct VTermScreen;

class VirtualTerminal {
 public:
  VirtualTerminal(int rows, int columns);
  ~VirtualTerminal();
  VirtualTerminal(const VirtualTerminal&) = delete;
  VirtualTerminal& operator=(const VirtualTerminal&) = delete;

  void Feed(std::string_view bytes);
  // The emulator's own size: what a resized window does before it tells
  // the pseudo-terminal.
  void Resize(int rows, int columns);
  int Rows() const { return rows_; }
  int Columns() const { return columns_; }

  // Rows and columns count from 0. A cell's text is its characters in
  // UTF-8: empty for a cell never written and for the right half of a wide
  // character.
  std::string Cell(int row, int column) const;
  // The row as text, each empty cell a blank, the blanks at its end dropped.
  std::string Row(int row) const;
  // Every row, each followed by a line feed.
  std::string Text() const;
  // True when some row shows `upper` and the row below it `lower`.
  bool ShowsRows(std::string_view upper, std::string_view lower) const;
  bool Reverse(int row, int column) const;
  bool Bold(int row, int column) const;
  int CursorRow() const;
  int CursorColumn() const;
  bool AlternateScreen() const { return alternate_; }

 private:
  static int OnProperty(int property, void* value, void* self);

  VTerm* terminal_;
  VTermScreen* screen_;
  int rows_;
  int columns_;
  bool alternate_ = false;
};
