// The emulator is libvterm's screen layer, with its alternate screen
// enabled and its changes of terminal properties watched for that screen.
#include "support/virtual_terminal.h"

#include <vterm.h>

#include <cstdint>

namespace {

// Takes one code point to one to four bytes, the lead byte telling the length and each later byte
// carrying six bits. U+00E9 gives C3 A9, and U+20AC gives E2 82 AC.
void AppendUtf8(std::string& text, uint32_t character) {
  if (character < 0x80) {
    text += static_cast<char>(character);
  } else if (character < 0x800) {
    text += static_cast<char>(0xC0 | (character >> 6));
    text += static_cast<char>(0x80 | (character & 0x3F));
  } else if (character < 0x10000) {
    text += static_cast<char>(0xE0 | (character >> 12));
    text += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (character & 0x3F));
  } else {
    text += static_cast<char>(0xF0 | (character >> 18));
    text += static_cast<char>(0x80 | ((character >> 12) & 0x3F));
    text += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (character & 0x3F));
  }
}

// The cell starts zeroed, so a position off the screen, for which libvterm fills in nothing, reads
// as an empty cell without attributes.
VTermScreenCell CellAt(VTermScreen* screen, int row, int column) {
  VTermScreenCell cell = {};
  vterm_screen_get_cell(screen, VTermPos{row, column}, &cell);
  return cell;
}

// The right half of a wide character holds no character of its own.
constexpr uint32_t RightHalf = 0xFFFFFFFF;

// A cell may hold a base character followed by combining ones. The list ends at a 0 or, when it is
// full, at the array's size, so both are checked.
std::string CellText(const VTermScreenCell& cell) {
  std::string text;
  for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0 && cell.chars[i] != RightHalf; ++i) {
    AppendUtf8(text, cell.chars[i]);
  }
  return text;
}

}  // namespace

// terminal_ is declared before screen_ and so is made first, which obtaining the screen from it
// relies on.
VirtualTerminal::VirtualTerminal(int rows, int columns)
    : terminal_(vterm_new(rows, columns)), screen_(vterm_obtain_screen(terminal_)), rows_(rows), columns_(columns) {
  vterm_set_utf8(terminal_, 1);
  // Static because libvterm keeps the pointer and not a copy, so the table must outlive this
  // constructor. It can be shared by all terminals, since the object itself travels as the user
  // pointer.
  static VTermScreenCallbacks callbacks = {};
  callbacks.settermprop = [](VTermProp property, VTermValue* value, void* self) {
    return OnProperty(property, value, self);
  };
  vterm_screen_set_callbacks(screen_, &callbacks, this);
  vterm_screen_enable_altscreen(screen_, 1);
  // libvterm needs this reset before the screen is used; the callbacks are already in place by
  // then.
  vterm_screen_reset(screen_, 1);
}

// Frees the screen layer too, which belongs to the terminal.
VirtualTerminal::~VirtualTerminal() { vterm_free(terminal_); }

// The parameters are plain int and void pointers, so that the header need not include vterm.h.
int VirtualTerminal::OnProperty(int property, void* value, void* self) {
  if (property == VTERM_PROP_ALTSCREEN) {
    static_cast<VirtualTerminal*>(self)->alternate_ = static_cast<VTermValue*>(value)->boolean != 0;
  }
  return 1;
}

// A sequence or character may be split between two calls, as libvterm keeps its parser state from
// one to the next.
void VirtualTerminal::Feed(std::string_view bytes) {
  vterm_input_write(terminal_, bytes.data(), bytes.size());
  vterm_screen_flush_damage(screen_);
}

// The members must follow the emulator's size, because Row, Text and ShowsRows loop by them.
void VirtualTerminal::Resize(int rows, int columns) {
  rows_ = rows;
  columns_ = columns;
  vterm_set_size(terminal_, rows, columns);
}

std::string VirtualTerminal::Cell(int row, int column) const { return CellText(CellAt(screen_, row, column)); }

std::string VirtualTerminal::Row(int row) const {
  std::string text;
  for (int column = 0; column < columns_; ++column) {
    const VTermScreenCell cell = CellAt(screen_, row, column);
    // Without this a wide character would be followed by a blank that the screen does not show.
    if (cell.chars[0] == RightHalf) continue;
    const std::string shown = CellText(cell);
    text += shown.empty() ? " " : shown;
  }
  // For a row of blanks only, find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
  // text is erased.
  return text.erase(text.find_last_not_of(' ') + 1);
}

std::string VirtualTerminal::Text() const {
  std::string text;
  for (int row = 0; row < rows_; ++row) text += Row(row) + "\n";
  return text;
}

bool VirtualTerminal::Reverse(int row, int column) const { return CellAt(screen_, row, column).attrs.reverse != 0; }
bool VirtualTerminal::Bold(int row, int column) const { return CellAt(screen_, row, column).attrs.bold != 0; }

int VirtualTerminal::CursorRow() const {
  VTermPos position = {};
  vterm_state_get_cursorpos(vterm_obtain_state(terminal_), &position);
  return position.row;
}

int VirtualTerminal::CursorColumn() const {
  VTermPos position = {};
  vterm_state_get_cursorpos(vterm_obtain_state(terminal_), &position);
  return position.col;
}

// Compares rows as Row returns them, so neither argument can match if it ends in a blank. A
// terminal of one row never matches.
bool VirtualTerminal::ShowsRows(std::string_view upper, std::string_view lower) const {
  for (int r = 0; r + 1 < rows_; ++r) {
    if (Row(r) == upper && Row(r + 1) == lower) return true;
  }
  return false;
}
