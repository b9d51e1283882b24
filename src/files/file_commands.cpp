// The commands that open, select and close files: ER, EW, EB, EP, EA, EF,
// EK, EC and EX. The colon forms turn a missing input file and any failure to
// open an output file into the value 0.
#include <cstring>

#include "core/expression.h"
#include "core/interpreter.h"
#include "core/leaving.h"
#include "files/file_commands.h"
#include "files/recovery.h"
#include "files/streams.h"
#include "search/search_string.h"
#include "typeout/typeout.h"

namespace {

// The name is built apart from FileNameBuffer, since ^EQ* copies from it.
unsigned char NameBeingBuilt[FileNameCapacity];

// Takes the colon modifier and clears the modifiers and arguments.
bool TakeColon() {
  const bool colon = (ModifierFlags & ColonFlag) != 0;
  ClearArguments();
  return colon;
}

int Succeed(bool colon) { return colon ? PushNumber(-1) : 0; }

int FailOrZero(bool colon) { return colon ? PushNumber(0) : -1; }

// An output just opened holds nothing written; the primary file of either
// side is the file being edited.
void NoteOpenedForEditing(bool primaryInput) {
  NoteOutputOpened(CurrentOutput);
  if (primaryInput || CurrentOutput == 0) NoteEditedFile();
}

}  // namespace

int BuildFileName() {
  std::size_t length = 0;
  if (BuildTextArgument(NameBeingBuilt, FileNameCapacity, length) < 0) return -1;
  std::memcpy(FileNameBuffer, NameBeingBuilt, length);
  FileNameLength = length;
  return 0;
}

int CmdER() {
  if (BuildFileName() < 0) return -1;
  if (FileNameLength == 0) {
    CurrentInput = 0;
    ClearArguments();
    return 0;
  }
  const bool colon = TakeColon();
  const int result = OpenInputFile(CurrentInput, !colon);
  if (result == 3) return PushNumber(0);
  if (result < 0) return -1;
  if (CurrentInput == 0) NoteEditedFile();
  return Succeed(colon);
}

int CmdEW() {
  if (BuildFileName() < 0) return -1;
  if (FileNameLength == 0) {
    CurrentOutput = 0;
    ClearArguments();
    return 0;
  }
  const bool colon = TakeColon();
  if (OpenOutputFile(CurrentOutput, !colon, false) < 0) return FailOrZero(colon);
  NoteOpenedForEditing(false);
  return Succeed(colon);
}

int CmdEB() {
  if (BuildFileName() < 0) return -1;
  const bool colon = TakeColon();
  const int result = OpenInputFile(CurrentInput, !colon);
  if (result == 3) return PushNumber(0);
  if (result < 0) return -1;
  if (OpenOutputFile(CurrentOutput, !colon, true) < 0) return FailOrZero(colon);
  NoteOpenedForEditing(CurrentInput == 0);
  return Succeed(colon);
}

int CmdEP() {
  CurrentInput = 1;
  ClearArguments();
  return 0;
}

int CmdEA() {
  CurrentOutput = 1;
  ClearArguments();
  return 0;
}

int CmdEF() {
  if (CloseOutputFile(CurrentOutput) < 0) return -1;
  ClearArguments();
  return 0;
}

int CmdEK() {
  DiscardOutputFile(CurrentOutput);
  ClearArguments();
  return 0;
}

// A numeric argument only adds the message: whether text is saved never
// depends on a number left over from an earlier command.
int CmdEC() {
  if (HasArgument()) {
    static const char message[] = "memory expand as per page 84\r\n";
    ZDspBf(message, sizeof message - 1);
  }
  if (FinishFiles() < 0) return -1;
  ClearArguments();
  return 0;
}

int CmdEX() {
  if (!MayLeave(WayOut::EX) || CmdEC() < 0) return -1;
  CleanUpAndExit(0);
}
