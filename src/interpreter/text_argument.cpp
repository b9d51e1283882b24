// Building a text argument: the characters between TextArgStart and the
// terminator are read once, left to right, and the result is written into the
// caller's area, never beyond its capacity. Register names inside the argument
// are read by SelectQRegister with the end of the command text moved onto the
// terminator, so that a name cannot run past the argument.
#include "interpreter/text_argument.h"

#include <cstring>

#include "base/char_class.h"
#include "base/command_text.h"
#include "base/file_name.h"
#include "base/mode_flags.h"
#include "base/search_string.h"
#include "core/dispatch.h"
#include "errors/errors.h"
#include "qregisters/qregisters.h"

namespace {

constexpr unsigned char Escape = 27;
constexpr unsigned char CtrlE = 5;
constexpr unsigned char CtrlQ = 17;
constexpr unsigned char CtrlR = 18;
constexpr unsigned char CtrlV = 22;
constexpr unsigned char CtrlW = 23;
constexpr int LowerCaseMode = 0;
constexpr int UpperCaseMode = 2;

struct Builder {
  const unsigned char* Cursor;      // the next character of the argument
  const unsigned char* Terminator;  // the delimiter that ends it
  unsigned char* Out;
  std::size_t Length;
  std::size_t Capacity;
  int CaseMode;  // ArgumentCaseMode: starts from TextCaseMode, ^V^V and ^W^W change it
};

Result Take(Builder& b, unsigned char& c, ErrorCode missing) {
  if (b.Cursor == b.Terminator) return Fail(missing);
  c = *b.Cursor++;
  return Success();
}

Result Store(Builder& b, unsigned char c) {
  if (b.Length >= b.Capacity) return Fail(STL);
  b.Out[b.Length++] = c;
  return Success();
}

Result StoreText(Builder& b, const unsigned char* text, std::size_t count) {
  if (count > b.Capacity - b.Length) return Fail(STL);
  if (count > 0) std::memcpy(b.Out + b.Length, text, count);
  b.Length += count;
  return Success();
}

unsigned char Converted(int mode, unsigned char c) {
  if (mode == LowerCaseMode) return FoldLower(c);
  if (mode == UpperCaseMode) return FoldUpper(c);
  return c;
}

// c has just been taken; a caret (unless ED makes it ordinary) joins the
// character after it into one control character.
Result ApplyCaret(Builder& b, unsigned char& c) {
  if (c != '^' || EdBit(EdCaretIsOrdinary)) return Success();
  unsigned char typed = 0;
  if (Result r = Take(b, typed, ISS); !r.Done()) return r;
  const unsigned char folded = FoldUpper(typed);
  if (folded < 64 || folded > 95) return FailWithChar(IUC, typed);
  c = static_cast<unsigned char>(folded - 64);
  return Success();
}

// Selects the register named at `name` and moves the builder past the name.
// The name must lie inside the argument: a '.' right before the terminator
// leaves a local name without its character (ISS), so the terminator is never
// read as part of a name and the builder never steps past it.
Result SelectRegisterAt(Builder& b, const unsigned char* name) {
  if (*name == '.' && name + 1 == b.Terminator) return Fail(ISS);
  const unsigned char* lastOfName = nullptr;
  if (Result r = SelectQRegisterWithin(name, b.Terminator, lastOfName); !r.Done()) return r;
  b.Cursor = lastOfName + 1;
  return Success();
}

Result InsertNamedText(Builder& b) {
  unsigned char name = 0;
  if (Result r = Take(b, name, ISS); !r.Done()) return r;
  if (name == '*') return StoreText(b, FileName.FileNameBuffer, FileName.FileNameLength);
  if (name == '_') return StoreText(b, SearchArea.SearchString, SearchArea.SearchStringLength);
  if (Result r = SelectRegisterAt(b, b.Cursor - 1); !r.Done()) return r;
  return StoreText(b, QRegisters.CurrentQRegister->TextStart, TextLength(*QRegisters.CurrentQRegister));
}

Result InsertRegisterNumber(Builder& b) {
  if (b.Cursor == b.Terminator) return Fail(ISS);
  if (Result r = SelectRegisterAt(b, b.Cursor); !r.Done()) return r;
  return Store(b, static_cast<unsigned char>(QRegisters.CurrentQRegister->Number & 0xFF));
}

Result BuildECommand(Builder& b) {
  unsigned char d = 0;
  if (Result r = Take(b, d, ICE); !r.Done()) return r;
  const unsigned char folded = FoldUpper(d);
  if (folded == 'Q') return InsertNamedText(b);
  if (folded == 'U') return InsertRegisterNumber(b);
  if (Result r = Store(b, CtrlE); !r.Done()) return r;
  return Store(b, d);
}

Result BuildCaseCharacter(Builder& b, unsigned char command) {
  unsigned char d = 0;
  if (Result r = Take(b, d, ISS); !r.Done()) return r;
  if (Result r = ApplyCaret(b, d); !r.Done()) return r;
  const int mode = command == CtrlV ? LowerCaseMode : UpperCaseMode;
  if (d == command) {
    b.CaseMode = mode;
    return Success();
  }
  return Store(b, Converted(mode, d));
}

Result BuildCharacter(Builder& b) {
  unsigned char c = 0;
  if (Result r = Take(b, c, ISS); !r.Done()) return r;
  if (Result r = ApplyCaret(b, c); !r.Done()) return r;
  switch (c) {
    case CtrlE: return BuildECommand(b);
    case CtrlQ:
    case CtrlR:
      if (Result r = Take(b, c, ISS); !r.Done()) return r;
      return Store(b, c);
    case CtrlV:
    case CtrlW: return BuildCaseCharacter(b, c);
    default: return Store(b, Converted(b.CaseMode, c));
  }
}

// An argument without a caret that joins, a character that builds or quotes
// and a case conversion is its own bytes, which are copied as they stand.
bool IsPlain(const unsigned char* p, const unsigned char* end) {
  if (SearchArea.TextCaseMode == LowerCaseMode || SearchArea.TextCaseMode == UpperCaseMode) return false;
  const bool caretJoins = !EdBit(EdCaretIsOrdinary);
  for (; p != end; ++p) {
    const unsigned char c = *p;
    if ((c == '^' && caretJoins) || c == CtrlE || c == CtrlQ || c == CtrlR || c == CtrlV || c == CtrlW) return false;
  }
  return true;
}

}  // namespace

Result BuildTextArgument(unsigned char* area, std::size_t capacity, std::size_t& length) {
  if (Result r = FindTextArgument(Escape); !r.Done()) return r;
  const auto plainLength = static_cast<std::size_t>(Command.CommandCursor - Core.TextArgStart);
  if (plainLength <= capacity && IsPlain(Core.TextArgStart, Command.CommandCursor)) {
    if (plainLength > 0) std::memcpy(area, Core.TextArgStart, plainLength);
    length = plainLength;
    return Success();
  }
  Builder b{Core.TextArgStart, Command.CommandCursor, area, 0, capacity, SearchArea.TextCaseMode};
  while (b.Cursor != b.Terminator) {
    if (Result r = BuildCharacter(b); !r.Done()) return r;
  }
  length = b.Length;
  return Success();
}
