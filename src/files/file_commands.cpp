// The commands that open, select and close files: ER, EW, EB, EP, EA, EF,
// EK, EC and EX. The colon forms turn a missing input file and any failure to
// open an output file into the value 0.
#include "files/file_commands.h"

#include <cstring>

#include "base/ending.h"
#include "base/file_name.h"
#include "core/dispatch.h"
#include "core/expression.h"
#include "errors/errors.h"
#include "files/leaving.h"
#include "files/recovery.h"
#include "files/streams.h"
#include "interpreter/text_argument.h"
#include "terminal/terminal.h"

namespace {

// The name is built apart from FileNameBuffer, since ^EQ* copies from it.
unsigned char NameBeingBuilt[FileNameCapacity];

// Takes the colon modifier and clears the modifiers and arguments.
bool TakeColon() {
  const bool colon = (Core.ModifierFlags & ColonFlag) != 0;
  ClearArguments();
  return colon;
}

Result Succeed(bool colon) { return colon ? PushNumber(-1) : Success(); }

// ER and EW without a name make the primary slot current again.
Result SelectPrimarySlot(int& current) {
  current = 0;
  ClearArguments();
  return Success();
}

// What EB opened for input is only read when it is a FIFO or a device:
// writing back to a FIFO it reads would hold the FIFO's other end open, so
// that its input never ended, and a device would be rewritten whole. The
// reason is null for a regular file and for "-", whose text goes on to
// standard output; -1 when the status cannot be taken.
int InputOnlyReason(const char*& reason) {
  if (NameIsStandardStream()) return 0;
  HostFileStatus status{};
  if (HostFileStatusOf(Streams.InputSlots[Streams.CurrentInput].Stream, status) < 0) return -1;
  reason = status.Regular ? nullptr : status.Fifo ? "it is a FIFO" : "it is a device";
  return 0;
}

// The output of EB cannot be opened for a reason the host gave.
Result FailOutput(bool colon) {
  if (colon) return PushNumber(0);
  ReportHostError();
  return FailWithRange(UFO, FileName.FileNameBuffer, FileName.FileNameBuffer + FileName.FileNameLength);
}

// An output just opened holds nothing written; the primary file of either
// side is the file being edited.
void NoteOpenedForEditing(bool primaryInput) {
  NoteOutputOpened(Streams.CurrentOutput);
  if (primaryInput || Streams.CurrentOutput == 0) NoteEditedFile();
}

}  // namespace

void WarnInputOnly(const char* reason) {
  static const char warning[] = "%Can't write to file -- opening for input only";
  ZDspBf(warning, sizeof warning - 1);
  if (reason != nullptr) {
    ZDspBf(" (", 2);
    ZDspBf(reason, std::strlen(reason));
    ZOutByte(')');
  }
  TypeLineEnd();
}

Result BuildFileName() {
  std::size_t length = 0;
  if (Result r = BuildTextArgument(NameBeingBuilt, FileNameCapacity, length); !r.Done()) return r;
  std::memcpy(FileName.FileNameBuffer, NameBeingBuilt, length);
  FileName.FileNameLength = length;
  return Success();
}

Result CmdER() {
  if (Result r = BuildFileName(); !r.Done()) return r;
  if (FileName.FileNameLength == 0) return SelectPrimarySlot(Streams.CurrentInput);
  const bool colon = TakeColon();
  const InputOpening opening = OpenInputFile(Streams.CurrentInput, !colon);
  if (opening == InputOpening::Missing) return PushNumber(0);
  if (opening == InputOpening::Failed) return Failure();
  if (Streams.CurrentInput == 0) NoteEditedFile();
  return Succeed(colon);
}

Result CmdEW() {
  if (Result r = BuildFileName(); !r.Done()) return r;
  if (FileName.FileNameLength == 0) return SelectPrimarySlot(Streams.CurrentOutput);
  const bool colon = TakeColon();
  if (Result r = OpenOutputFile(Streams.CurrentOutput, !colon, false); !r.Done()) return colon ? PushNumber(0) : r;
  NoteOpenedForEditing(false);
  return Succeed(colon);
}

Result CmdEB() {
  if (Result r = BuildFileName(); !r.Done()) return r;
  const bool colon = TakeColon();
  const InputOpening opening = OpenInputFile(Streams.CurrentInput, !colon);
  if (opening == InputOpening::Missing) return PushNumber(0);
  if (opening == InputOpening::Failed) return Failure();
  const char* inputOnly = nullptr;
  if (InputOnlyReason(inputOnly) < 0) return FailOutput(colon);
  if (inputOnly != nullptr) {
    WarnInputOnly(inputOnly);
    if (Streams.CurrentInput == 0) NoteEditedFile();
    return Succeed(colon);
  }
  if (Result r = OpenOutputFile(Streams.CurrentOutput, !colon, true); !r.Done()) return colon ? PushNumber(0) : r;
  NoteOpenedForEditing(Streams.CurrentInput == 0);
  return Succeed(colon);
}

Result CmdEP() {
  Streams.CurrentInput = 1;
  ClearArguments();
  return Success();
}

Result CmdEA() {
  Streams.CurrentOutput = 1;
  ClearArguments();
  return Success();
}

Result CmdEF() {
  if (Result r = CloseOutputFile(Streams.CurrentOutput); !r.Done()) return r;
  ClearArguments();
  return Success();
}

Result CmdEK() {
  DiscardOutputFile(Streams.CurrentOutput);
  ClearArguments();
  return Success();
}

// A numeric argument only adds the message: whether text is saved never
// depends on a number left over from an earlier command.
Result CmdEC() {
  if (HasArgument()) {
    static const char message[] = "memory expand as per page 84\r\n";
    TypeOwnText(message, sizeof message - 1);
  }
  if (Result r = FinishFiles(); !r.Done()) return r;
  ClearArguments();
  return Success();
}

Result CmdEX() {
  if (!MayLeave(WayOut::EX)) return Failure();
  if (Result r = CmdEC(); !r.Done()) return r;
  CleanUpAndExit(OrdinaryExitStatus());
}
