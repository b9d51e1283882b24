// EQ and E%: a whole file into a Q-register and a Q-register into a file,
// through slots of their own, so that the files being edited are not touched.
#include <span>

#include "base/file_name.h"
#include "buffer/edit_buffer.h"
#include "core/dispatch.h"
#include "core/expression.h"
#include "errors/errors.h"
#include "files/file_commands.h"
#include "files/streams.h"
#include "qregisters/qregisters.h"

namespace {

// Selects the register named after the command and builds the file name;
// an empty name is an unterminated command. The register is returned, since
// the name may select others on its way (^EQq).
int TakeRegisterAndName(QRegister*& q) {
  if (NextCommandChar() < 0 || SelectQRegister() < 0) return -1;
  q = QRegisters.CurrentQRegister;
  if (BuildFileName() < 0) return -1;
  if (FileName.FileNameLength == 0) return FailUnterminated();
  return 0;
}

// Reads all of the register input slot behind the text. A read that adds
// nothing and ends no page means the file does not fit (MEM).
int ReadWholeFile() {
  while (!Streams.InputSlots[RegisterInputSlot].EndOfFile) {
    const int32_t before = TextSize();
    if (FillPage() < 0) return -1;
    if (TextSize() == before && Streams.FormFeedFlag == 0 && !Streams.InputSlots[RegisterInputSlot].EndOfFile)
      return Fail(MEM);
  }
  return 0;
}

// The bytes from position `from` to the end become the text of q.
int StoreTail(QRegister* q, int32_t from) {
  const std::span<const unsigned char> added = TextPieces(from, TextSize()).After;
  QRegisters.CurrentQRegister = q;
  EmptyQRegister(*q);
  return AppendQRegisterText(added.data(), added.size());
}

}  // namespace

Result CmdEQ() {
  QRegister* q = nullptr;
  if (TakeRegisterAndName(q) < 0) return -1;
  if (OpenInputFile(RegisterInputSlot, true) != InputOpening::Opened) return -1;
  const int savedInput = Streams.CurrentInput;
  const int32_t savedFormFeed = Streams.FormFeedFlag;
  const int32_t savedSize = TextSize();
  Streams.CurrentInput = RegisterInputSlot;
  const int result = ReadWholeFile() < 0 || StoreTail(q, savedSize) < 0 ? -1 : 0;
  Streams.FormFeedFlag = savedFormFeed;
  DropBehindText(static_cast<std::size_t>(TextSize() - savedSize));
  Streams.CurrentInput = savedInput;
  CloseInputFile(RegisterInputSlot);
  ClearArguments();
  return result;
}

// A failed write is reported only without the colon, and the slot is freed
// again with the partial output deleted; the old file stays as it was.
Result CmdEPercent() {
  QRegister* q = nullptr;
  if (TakeRegisterAndName(q) < 0) return -1;
  const bool colon = (Core.ModifierFlags & ColonFlag) != 0;
  ClearArguments();
  if (OpenOutputFile(RegisterOutputSlot, !colon, false) < 0) return colon ? PushNumber(0) : -1;
  HostFile* stream = Streams.OutputSlots[RegisterOutputSlot].Stream;
  const std::size_t length = TextLength(*q);
  if ((length > 0 && Zfwrite(q->TextStart, length, stream) != length) || HostSyncFile(stream) < 0) {
    if (!colon) {
      ReportHostError();
      ReportError(UWL);
    }
    DiscardOutputFile(RegisterOutputSlot);
    return colon ? PushNumber(0) : -1;
  }
  // A close that fails without ending the program leaves the slot open; it
  // is freed, and the new text goes with it, as after a failed write.
  if (CloseOutputFile(RegisterOutputSlot) < 0) {
    DiscardOutputFile(RegisterOutputSlot);
    return -1;
  }
  return colon ? PushNumber(-1) : 0;
}
