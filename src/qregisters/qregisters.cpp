// The register sets and the storage of register texts: each text lives in a
// heap block of its own, and no block exists for an empty text.
#include "qregisters/qregisters.h"

#include <cstring>

#include "core/dispatch.h"
#include "core/interpreter.h"
#include "errors/errors.h"
#include "host/host.h"

QRegister GlobalQRegisters[QRegisterCount];
QRegister TopLevelLocalQRegisters[QRegisterCount];

void EmptyQRegister(QRegister& q) {
  FreeBlock(q.TextStart);
  q.TextStart = q.TextEnd = nullptr;
}

void EmptyAllQRegisters() {
  for (QRegister& q : GlobalQRegisters) EmptyQRegister(q);
  for (QRegister& q : TopLevelLocalQRegisters) EmptyQRegister(q);
}

std::size_t GlobalTextTotal() {
  std::size_t total = 0;
  for (const QRegister& q : GlobalQRegisters) total += TextLength(q);
  return total;
}

int QRegisterIndex(unsigned char c) {
  if (IsDigit(c)) return c - '0';
  if (IsLetter(c)) return FoldUpper(c) - 'A' + 10;
  return -1;
}

int StorePreviousCommandString(const unsigned char* name, int length) {
  const bool local = length == 2 && name[0] == '.';
  const unsigned char nameChar = name[local ? 1 : 0];
  const int index = QRegisterIndex(nameChar);
  if (index < 0) return FailWithChar(IQN, nameChar);
  QRegister& q = local ? TopLevelLocalQRegisters[index] : GlobalQRegisters[index];
  EmptyQRegister(q);
  if (CommandEnd < CommandStart) return 0;
  const auto size = static_cast<std::size_t>(CommandEnd - CommandStart + 1);
  auto* block = static_cast<unsigned char*>(AllocateBlock(size));
  if (block == nullptr) return Fail(MEM);
  std::memcpy(block, CommandStart, size);
  q.TextStart = block;
  q.TextEnd = block + size;
  return 0;
}
