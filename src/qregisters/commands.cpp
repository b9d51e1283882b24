// The Q-register commands: G, Q, U, %, X, ^U, ^Z and the push-down list [ and ].
#include <algorithm>
#include <cstring>

#include "base/command_text.h"
#include "base/file_name.h"
#include "base/search_string.h"
#include "buffer/edit_buffer.h"
#include "core/buffer_arguments.h"
#include "core/dispatch.h"
#include "core/expression.h"
#include "errors/errors.h"
#include "qregisters/qregisters.h"
#include "qregisters/register_journal.h"
#include "terminal/terminal.h"

namespace {

// Leaves CurrentQRegister on the named register and the cursor on the last character of its name.
// On failure the caller returns before it has touched any register.
Result StepOntoName() {
  if (Result r = NextCommandChar(); !r.Done()) return r;
  return SelectQRegister();
}

// A borrowed view that owns nothing: it points into storage held elsewhere and is good only until
// that storage changes. An empty register gives a null Start with Length 0.
struct Text {
  const unsigned char* Start;
  std::size_t Length;
};

// Only the register branch moves CurrentQRegister; `*` and `_` leave the earlier selection as it
// was.
Result NameOfText(Text& text) {
  if (Result r = NextCommandChar(); !r.Done()) return r;
  if (*Command.CommandCursor == '*') {
    text = {FileName.FileNameBuffer, FileName.FileNameLength};
  } else if (*Command.CommandCursor == '_') {
    text = {SearchArea.SearchString, SearchArea.SearchStringLength};
  } else {
    if (Result r = SelectQRegister(); !r.Done()) return r;
    text = {QRegisters.CurrentQRegister->TextStart, TextLength(*QRegisters.CurrentQRegister)};
  }
  return Success();
}

}  // namespace

Result CmdG() {
  Text text{};
  if (Result r = NameOfText(text); !r.Done()) return r;
  // Tested before the colon, so an empty text types nothing and inserts nothing, but still sets
  // the last string length to 0.
  if (text.Length == 0) {
    EditBuffer.LastStringLength = 0;
  } else if (Core.ModifierFlags & ColonFlag) {
    TypeText(text.Start, text.Start + text.Length);
  } else if (Result r = InsertText(text.Start, text.Length); !r.Done()) {
    return r;
  }
  ClearArguments();
  return Success();
}

Result CmdQ() {
  if (Result r = StepOntoName(); !r.Done()) return r;
  const QRegister& q = *QRegisters.CurrentQRegister;
  if (HasArgument()) {
    if (Result r = PopNumber(); !r.Done()) return r;
    // An index outside the text gives -1 instead of an error. With the text "AB", 0 gives 65, 1
    // gives 66, and both 2 and -1 give -1.
    const bool inside = Core.NumArg >= 0 && static_cast<std::size_t>(Core.NumArg) < TextLength(q);
    EmptyLevel();
    return PushNumber(inside ? q.TextStart[Core.NumArg] : -1);
  }
  if (Core.ModifierFlags & ColonFlag) {
    Core.ModifierFlags &= static_cast<unsigned char>(~ColonFlag);
    return PushNumber(static_cast<int32_t>(TextLength(q)));
  }
  return PushNumber(q.Number);
}

Result CmdU() {
  // The number is checked and popped before the name is read, so a missing one fails with the
  // register unchanged.
  if (LevelIsEmpty()) return Fail(NAU);
  if (Result r = PopNumber(); !r.Done()) return r;
  const int32_t n = Core.NumArg;
  if (Result r = StepOntoName(); !r.Done()) return r;
  // Must come before the assignment: the journal copies the value the register holds now, and
  // later it would save the new number as the old one.
  NoteRegisterChange(*QRegisters.CurrentQRegister);
  QRegisters.CurrentQRegister->Number = n;
  // With m,n the register takes n and m is passed on as the command's value: 5,3 stores 3 and
  // yields 5.
  if (Core.ModifierFlags & CommaFlag) return PushNumber(Core.MArg);
  ClearArguments();
  return Success();
}

Result CmdPercent() {
  int32_t n = 0;
  if (Result r = PopCount(1, n); !r.Done()) return r;
  if (Result r = StepOntoName(); !r.Done()) return r;
  QRegister& q = *QRegisters.CurrentQRegister;
  NoteRegisterChange(q);
  // Added as unsigned because signed overflow is undefined; the sum wraps, so 2147483647 plus 1
  // becomes -2147483648.
  q.Number = static_cast<int32_t>(static_cast<uint32_t>(q.Number) + static_cast<uint32_t>(n));
  return PushNumber(q.Number);
}

namespace {

// Appends both pieces of a range to the current register with one growth.
Result AppendPieces(const TextPieceList& pieces) {
  const std::size_t before = pieces.Before.size();
  const std::size_t total = before + pieces.After.size();
  if (total == 0) return Success();
  if (Result r = ReserveQRegisterText(total); !r.Done()) return r;
  // Read only after the reservation, which may have moved the text to another block.
  unsigned char* end = QRegisters.CurrentQRegister->TextEnd;
  if (before > 0) std::memcpy(end, pieces.Before.data(), before);
  if (total > before) std::memcpy(end + before, pieces.After.data(), total - before);
  QRegisters.CurrentQRegister->TextEnd += total;
  return Success();
}

Result AppendRange() {
  std::strcpy(EditBuffer.RangeCommandName, "m,nX");
  if (Result r = ComputeRange(); !r.Done()) return r;
  return AppendPieces(RangePieces());
}

// The sign of the offset decides on which side of the pointer the text lies. With the pointer at
// 10, an offset of 5 copies 10 up to 15 and one of -4 copies 6 up to 10; 0 copies nothing.
Result AppendLines(int32_t n) {
  const ptrdiff_t dot = Dot();
  const ptrdiff_t a = LineOffset(n);
  return AppendPieces(a > 0 ? TextPieces(dot, dot + a) : TextPieces(dot + a, dot));
}

}  // namespace

// Without a colon the register is emptied before the count and the range are
// validated, so an X that then fails leaves it empty.
Result CmdX() {
  if (Result r = StepOntoName(); !r.Done()) return r;
  if (!(Core.ModifierFlags & ColonFlag)) EmptyQRegister(*QRegisters.CurrentQRegister);
  int32_t n = 0;
  if (Result r = PopCount(1, n); !r.Done()) return r;
  if (Core.ModifierFlags & CommaFlag) {
    // Equal ends copy nothing, so the range is not even computed; the register stays empty, or
    // with a colon keeps its text.
    if (Core.MArg != n) {
      if (Result r = AppendRange(); !r.Done()) return r;
    }
  } else if (Result r = AppendLines(n); !r.Done()) {
    return r;
  }
  ClearArguments();
  return Success();
}

Result CmdCtrlU() {
  if (Result r = StepOntoName(); !r.Done()) return r;
  // Done before the argument is read, as in X, so a later failure leaves the register empty.
  if (!(Core.ModifierFlags & ColonFlag)) EmptyQRegister(*QRegisters.CurrentQRegister);
  if (!LevelIsEmpty()) {
    if (Result r = PopNumber(); !r.Done()) return r;
    if (Core.ModifierFlags & AtSignFlag) {
      if (Result r = SkipEmptyDelimitedText(); !r.Done()) return r;
    }
    // Only the low eight bits count: 321 stores the character 65, and -1 stores 255.
    const auto c = static_cast<unsigned char>(Core.NumArg & 0xFF);
    if (Result r = AppendQRegisterText(&c, 1); !r.Done()) return r;
  } else {
    if (Result r = FindTextArgument(27); !r.Done()) return r;
    const auto length = static_cast<std::size_t>(Command.CommandCursor - Core.TextArgStart);
    if (Result r = AppendQRegisterText(Core.TextArgStart, length); !r.Done()) return r;
  }
  ClearArguments();
  return Success();
}

Result CmdLeftBracket() {
  if (Result r = StepOntoName(); !r.Done()) return r;
  // The depth is the index of the top entry, so 31 means that all 32 entries are taken.
  if (QRegisters.QRegisterStackDepth >= QRegisterStackSize - 1) return Fail(PDO);
  QRegister& entry = QRegisters.QRegisterStack[QRegisters.QRegisterStackDepth + 1];
  QRegister* const saved = QRegisters.CurrentQRegister;
  NotePushDownChange();
  NoteRegisterChange(entry);
  // The append works on CurrentQRegister, so the entry is selected for the copy, and both ways out
  // must select the saved register again. The entry has to be empty beforehand, which the pop sees
  // to. The depth rises last, so a refused copy leaves the list as deep as it was.
  QRegisters.CurrentQRegister = &entry;
  if (Result r = AppendQRegisterText(saved->TextStart, TextLength(*saved)); !r.Done()) {
    QRegisters.CurrentQRegister = saved;
    return r;
  }
  QRegisters.CurrentQRegister = saved;
  entry.Number = saved->Number;
  ++QRegisters.QRegisterStackDepth;
  return Success();
}

// The top entry's text block moves into the register, so the pop itself
// needs no memory and cannot fail half-way.
Result CmdRightBracket() {
  const bool colon = Core.ModifierFlags & ColonFlag;
  Core.ModifierFlags &= static_cast<unsigned char>(~ColonFlag);
  if (Result r = StepOntoName(); !r.Done()) return r;
  // A colon turns the outcome into a value: 0 for an empty list in place of the error, -1 after a
  // pop.
  if (QRegisters.QRegisterStackDepth < 0) return colon ? PushNumber(0) : Fail(PES);
  NotePushDownChange();
  QRegister& entry = QRegisters.QRegisterStack[QRegisters.QRegisterStackDepth--];
  NoteRegisterChange(entry);
  // Gives up the register's old block before the assignment overwrites the only pointer to it, and
  // notes the old value for the journal.
  EmptyQRegister(*QRegisters.CurrentQRegister);
  *QRegisters.CurrentQRegister = entry;
  // The block now belongs to the register. An entry still pointing to it would lead to a second
  // release, and the next push would append to that text.
  entry = QRegister{nullptr, nullptr, 0};
  return colon ? PushNumber(-1) : Success();
}

// Each text fits a number, but their total may not: it stops at INT32_MAX.
Result CmdCtrlZ() {
  // CommandEnd is the last character itself, not one past it, hence the 1: offsets 0 to 4 make 5
  // bytes.
  const auto commandLength = static_cast<std::size_t>(Command.CommandEnd - Command.CommandStart + 1);
  const std::size_t total = commandLength + GlobalTextTotal();
  return PushNumber(static_cast<int32_t>(std::min<std::size_t>(total, INT32_MAX)));
}
