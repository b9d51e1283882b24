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
Result TakeRegisterAndName(QRegister*& q) {
  if (Result r = NextCommandChar(); !r.Done()) return r;
  if (Result r = SelectQRegister(); !r.Done()) return r;
  q = QRegisters.CurrentQRegister;
  if (Result r = BuildFileName(); !r.Done()) return r;
  if (FileName.FileNameLength == 0) return FailUnterminated();
  return Success();
}

// Reads all of the register input slot behind the text. A read that adds
// nothing and ends no page means the file does not fit (MEM).
Result ReadWholeFile() {
  while (!Streams.InputSlots[RegisterInputSlot].EndOfFile) {
    const int32_t before = TextSize();
    if (Result r = FillPage(); !r.Done()) return r;
    if (TextSize() == before && Streams.FormFeedFlag == 0 && !Streams.InputSlots[RegisterInputSlot].EndOfFile)
      return Fail(MEM);
  }
  return Success();
}

// The bytes from position `from` to the end become the text of q.
Result StoreTail(QRegister* q, int32_t from) {
  const std::span<const unsigned char> added = TextPieces(from, TextSize()).After;
  QRegisters.CurrentQRegister = q;
  EmptyQRegister(*q);
  return AppendQRegisterText(added.data(), added.size());
}

}  // namespace

Result CmdEQ() {
  QRegister* q = nullptr;
  if (Result r = TakeRegisterAndName(q); !r.Done()) return r;
  if (OpenInputFile(RegisterInputSlot, true) != InputOpening::Opened) return Failure();
  const int savedInput = Streams.CurrentInput;
  const int32_t savedFormFeed = Streams.FormFeedFlag;
  const int32_t savedSize = TextSize();
  Streams.CurrentInput = RegisterInputSlot;
  Result result = ReadWholeFile();
  if (result.Done()) result = StoreTail(q, savedSize);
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
  if (Result r = TakeRegisterAndName(q); !r.Done()) return r;
  const bool colon = (Core.ModifierFlags & ColonFlag) != 0;
  ClearArguments();
  if (Result r = OpenOutputFile(RegisterOutputSlot, !colon, false); !r.Done()) return colon ? PushNumber(0) : r;
  HostFile* stream = Streams.OutputSlots[RegisterOutputSlot].Stream;
  const std::size_t length = TextLength(*q);
  if ((length > 0 && Zfwrite(q->TextStart, length, stream) != length) || HostSyncFile(stream) < 0) {
    if (!colon) {
      ReportHostError();
      ReportError(UWL);
    }
    DiscardOutputFile(RegisterOutputSlot);
    return colon ? PushNumber(0) : Failure();
  }
  // A close that fails without ending the program leaves the slot open; it
  // is freed, and the new text goes with it, as after a failed write.
  if (Result r = CloseOutputFile(RegisterOutputSlot); !r.Done()) {
    DiscardOutputFile(RegisterOutputSlot);
    return r;
  }
  return colon ? PushNumber(-1) : Success();
}
