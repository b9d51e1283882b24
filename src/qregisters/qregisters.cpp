// The register sets, name lookup and text storage. A text block starts with
// one spare byte before the text, so that "one before the text" is an address
// inside the block (the driver restarts a macro text from there). A block
// that a running macro is executing is never freed or moved under it: the
// register lets go of it and the macro frame releases it when it returns.
#include "qregisters/qregisters.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "base/command_text.h"
#include "base/macro_stack.h"
#include "buffer/edit_buffer.h"
#include "core/dispatch.h"
#include "errors/errors.h"
#include "host/host.h"
#include "qregisters/register_journal.h"

QRegisterState QRegisters;

namespace {

unsigned char* BlockOf(unsigned char* textStart) { return textStart - 1; }

QRegister* LocalSet() {
  for (int depth = Macros.MacroDepth; depth >= 0; --depth) {
    if (Macros.MacroStack[depth].LocalQRegisters != nullptr) return Macros.MacroStack[depth].LocalQRegisters;
  }
  return QRegisters.TopLevelLocalQRegisters;
}

}  // namespace

namespace {

constexpr std::array<signed char, 256> BuildNameIndex() {
  std::array<signed char, 256> index{};
  for (int c = 0; c < 256; ++c) index[c] = static_cast<signed char>(NameIndexOf(static_cast<unsigned char>(c)));
  return index;
}

constexpr std::array<signed char, 256> NameIndex = BuildNameIndex();

}  // namespace

int QRegisterIndex(unsigned char c) { return NameIndex[c]; }

Result SelectQRegister() {
  unsigned char name = *Command.CommandCursor;
  if (name != '.') {
    const int index = NameIndex[name];
    if (index < 0) return FailWithChar(IQN, name);
    QRegisters.CurrentQRegister = &QRegisters.GlobalQRegisters[index];
    return Success();
  }
  if (Result r = NextCommandChar(); !r.Done()) return r;
  name = *Command.CommandCursor;
  const int index = NameIndex[name];
  if (index < 0) return FailWithChar(IQN, name);
  QRegisters.CurrentQRegister = &LocalSet()[index];
  return Success();
}

void ReleaseTextBlock(unsigned char* textStart) { FreeBlock(BlockOf(textStart)); }

void EmptyQRegister(QRegister& q) {
  NoteRegisterChange(q);
  if (q.TextStart != nullptr && !HandOverRunningText(q.TextStart)) ReleaseTextBlock(q.TextStart);
  q.TextStart = q.TextEnd = q.RoomEnd = nullptr;
}

namespace {

// Registers this long grow by half their length at least, so that a run of
// appends resizes a long text a few times only; a shorter one, as most are (a
// macro, a word), keeps a block of the size its text needs.
constexpr std::size_t GrowingRegisterLength = 4096;

// The room a register's block is made for when its text of `length` bytes
// takes n more; never more than the text limit lets the text have.
std::size_t RoomWanted(std::size_t length, std::size_t n) {
  if (length < GrowingRegisterLength) return length + n;
  return length + std::max(n, std::min(length / 2, TextRoom(length)));
}

// Gives q a block with room for `room` bytes of text; false, with q as it
// was, when the host refuses it. The block of a running macro is left to
// the macro, the text copied out of it.
bool MoveToBlock(QRegister& q, std::size_t room) {
  const std::size_t length = TextLength(q);
  const bool running = q.TextStart != nullptr && MacroTextIsRunning(q.TextStart);
  unsigned char* block;
  if (q.TextStart == nullptr || running) {
    block = static_cast<unsigned char*>(AllocateBlock(room + 1));
    if (block == nullptr) return false;
    if (running) {
      std::memcpy(block + 1, q.TextStart, length);
      HandOverRunningText(q.TextStart);
    }
  } else {
    block = static_cast<unsigned char*>(ResizeBlock(BlockOf(q.TextStart), room + 1));
    if (block == nullptr) return false;
  }
  q.TextStart = block + 1;
  q.TextEnd = q.TextStart + length;
  q.RoomEnd = q.TextStart + room;
  return true;
}

}  // namespace

Result ReserveQRegisterText(std::size_t n) {
  QRegister& q = *QRegisters.CurrentQRegister;
  const std::size_t length = TextLength(q);
  if (!TextMayGrow(length, n)) return Fail(MEM);
  NoteRegisterChange(q);
  const bool roomy = q.TextStart != nullptr && static_cast<std::size_t>(q.RoomEnd - q.TextEnd) >= n;
  if (roomy && !MacroTextIsRunning(q.TextStart)) return Success();
  const std::size_t wanted = RoomWanted(length, n);
  if (MoveToBlock(q, wanted) || (wanted > length + n && MoveToBlock(q, length + n))) return Success();
  return Fail(MEM);
}

Result AppendQRegisterText(const unsigned char* text, std::size_t n) {
  if (n == 0) return Success();
  if (Result r = ReserveQRegisterText(n); !r.Done()) return r;
  std::memcpy(QRegisters.CurrentQRegister->TextEnd, text, n);
  QRegisters.CurrentQRegister->TextEnd += n;
  return Success();
}

void EmptyAllQRegisters() {
  for (QRegister& q : QRegisters.GlobalQRegisters) EmptyQRegister(q);
  for (QRegister& q : QRegisters.TopLevelLocalQRegisters) EmptyQRegister(q);
  for (QRegister& q : QRegisters.QRegisterStack) EmptyQRegister(q);
  QRegisters.QRegisterStackDepth = -1;
}

QRegister* NewLocalSet() {
  auto* set = static_cast<QRegister*>(AllocateBlock(sizeof(QRegister) * QRegisterCount));
  if (set == nullptr) return nullptr;
  // EmptyQRegister reads these pointers later, so they must be set before the set is used.
  for (int i = 0; i < QRegisterCount; ++i) set[i] = QRegister{nullptr, nullptr, 0};
  return set;
}

void ReleaseLocalSet(QRegister* set) {
  for (int i = 0; i < QRegisterCount; ++i) EmptyQRegister(set[i]);
  FreeBlock(set);
}

std::size_t GlobalTextTotal() {
  std::size_t total = 0;
  for (const QRegister& q : QRegisters.GlobalQRegisters) total += TextLength(q);
  return total;
}

Result StorePreviousCommandString(const unsigned char* name, int length) {
  const bool local = length == 2 && name[0] == '.';
  const unsigned char nameChar = name[local ? 1 : 0];
  const int index = QRegisterIndex(nameChar);
  if (index < 0) return FailWithChar(IQN, nameChar);
  QRegisters.CurrentQRegister = local ? &LocalSet()[index] : &QRegisters.GlobalQRegisters[index];
  EmptyQRegister(*QRegisters.CurrentQRegister);
  if (Command.CommandEnd < Command.CommandStart) return Success();
  return AppendQRegisterText(Command.CommandStart,
                             static_cast<std::size_t>(Command.CommandEnd - Command.CommandStart + 1));
}
