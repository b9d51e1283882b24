// Opening and closing the slots. An output that replaces an existing file is
// written to a temporary file beside it, so that until the close the old file
// is untouched and discarding the output loses only the new text.
#include <cstdio>
#include <cstring>

#include "base/file_name.h"
#include "errors/errors.h"
#include "files/command_files.h"
#include "files/editor_variables.h"
#include "files/file_identity.h"
#include "files/streams.h"
#include "journal/journal.h"
#include "terminal/terminal.h"

namespace {

const char* TerminatedName() {
  FileName.FileNameBuffer[FileName.FileNameLength] = '\0';
  return reinterpret_cast<const char*>(FileName.FileNameBuffer);
}

void ReportFailedOpen(ErrorCode code) {
  ReportHostError();
  ReportErrorWithRange(code, FileName.FileNameBuffer, FileName.FileNameBuffer + FileName.FileNameLength);
}

Result FailOpen(ErrorCode code, bool report) {
  if (report) ReportFailedOpen(code);
  return Failure();
}

constexpr char FileReadOnly[] = "the file is read-only";
constexpr char DirectoryClosed[] = "its directory can't be written: saving makes a new file there";
constexpr char BackupKept[] = "its old backup can't be replaced: ";

// Keeps why an open for writing refused an existing file: a refusal for want
// of permission has a reason of its own; any other is the host's text, after
// `otherwise`.
void KeepRefusal(const char* denied, const char* otherwise) {
  const char* hostText = HostErrorText();
  if (HostErrorIsDenied()) {
    std::snprintf(Streams.Refusal, sizeof Streams.Refusal, "%s", denied);
  } else {
    std::snprintf(Streams.Refusal, sizeof Streams.Refusal, "%s%s", otherwise, hostText != nullptr ? hostText : "");
  }
}

// A command file's name without a period anywhere gets the default type.
// Only the last component of the path says whether the name has a type:
// a period in a directory ("../replace", "./sub/hello") does not.
bool LastComponentHasPeriod() {
  const auto* end = FileName.FileNameBuffer + FileName.FileNameLength;
  const auto* start = end;
  while (start > FileName.FileNameBuffer && start[-1] != '/') --start;
  return std::memchr(start, '.', static_cast<std::size_t>(end - start)) != nullptr;
}

Result AddDefaultType() {
  static const char defaultType[] = ".vin";
  constexpr std::size_t typeLength = sizeof defaultType - 1;
  if (LastComponentHasPeriod()) return Success();
  if (FileName.FileNameLength + typeLength > FileNameCapacity) return Fail(STL);
  std::memcpy(FileName.FileNameBuffer + FileName.FileNameLength, defaultType, typeLength);
  FileName.FileNameLength += typeLength;
  return Success();
}

// A command file not found under its name is looked for in the library:
// the name right after the value of VIN$LIBRARY, which normally ends in "/".
HostFile* OpenInLibrary() {
  const char* library = GetEditorVariable("VIN$LIBRARY");
  if (library == nullptr) return nullptr;
  return HostOpenForReadingAfter(library, TerminatedName(), FileName.FileNameLength);
}

void CopyName(char* to, const char* from) { std::memcpy(to, from, std::strlen(from) + 1); }

// A disk or a part of one written in place from the start would be
// overwritten by the text, whatever it held.
constexpr int BlockDeviceRefused = -2;

Result RefuseOpen(const char* why, bool report) {
  if (!report) return Failure();
  ReportErrorWithString(SYS, why);
  return FailWithRange(UFO, FileName.FileNameBuffer, FileName.FileNameBuffer + FileName.FileNameLength);
}

// An existing regular file: the new text goes to a temporary file beside it,
// which takes the old file's owner, group, attributes and mode when it
// replaces it.
int OpenReplacement(OutputSlot& s, const char* target) {
  s.Stream = HostCreateTemporary(target, s.WrittenName);
  if (s.Stream == nullptr) {
    KeepRefusal(DirectoryClosed, "");
    return -1;
  }
  CopyName(s.TargetName, target);
  return 0;
}

// A backup is made when the new text is ready; an older backup that could not
// be removed then, or a name the host would refuse, would only make that
// save fail, so the open is refused instead. A target named like its own
// backup needs none. An old backup kept for want of permission to write the
// directory means that the new file could not be made there either.
bool BackupCanBeMade(const char* target) {
  char backup[BackupNameSize];
  FormBackupName(target, backup);
  if (std::strcmp(backup, target) == 0 || HostMayRemove(backup)) return true;
  KeepRefusal(DirectoryClosed, BackupKept);
  return false;
}

bool MayWriteExisting(const char* target) {
  if (HostMayWrite(target)) return true;
  KeepRefusal(FileReadOnly, "");
  return false;
}

// A name no file has: the new text goes to a temporary file beside it, so
// that a save cut short never leaves part of the text under the name, and the
// close gives it the name only while no file has it.
int OpenNewFile(OutputSlot& s, const char* name) {
  s.Stream = HostCreateTemporary(name, s.WrittenName);
  if (s.Stream == nullptr) return -1;
  CopyName(s.TargetName, name);
  s.NewFile = true;
  return 0;
}

// A target reached through a symbolic link is written only where the system
// itself would write through that link (it may refuse, for one, another
// user's link in a sticky directory anyone may write): the link is tried for
// writing before anything is made beside the target. A link that meanwhile
// leads to another file than the one resolved is refused too. What is written
// in place is opened through the link itself, where the system decides anyway
// (and a FIFO's reader is not handed an early end).
constexpr int LinkLedElsewhere = -3;

int TryLink(const char* name, const char* target, bool exists) {
  const int tried = HostTryLinkForWriting(name, target, exists);
  return tried > 0 ? LinkLedElsewhere : tried;
}

// Standard output is written as it comes: no temporary file, no backup and
// no new name, since the bytes pass on at once.
int OpenStandardOutput(OutputSlot& s) {
  s.Stream = HostOpenStandardOutput();
  s.TargetName[0] = '\0';
  s.NewFile = false;
  s.InPlace = true;
  CopyName(s.WrittenName, "-");
  return s.Stream != nullptr ? 0 : -1;
}

// Where the stream of the name in FileNameBuffer goes: a new file or an
// existing one (or the file a symbolic link leads to or would lead to) is
// written beside its name and takes the name on close; a device or FIFO is
// written in place.
int OpenWrittenFile(OutputSlot& s, bool backup) {
  if (NameIsStandardStream()) return OpenStandardOutput(s);
  const char* name = TerminatedName();
  if (!HostNameIsUsable(name, FileName.FileNameLength)) return -1;
  char resolved[HostNameSize];
  const int link = HostResolveLink(name, resolved);
  if (link < 0) return -1;
  const char* target = link > 0 ? resolved : name;
  HostFileStatus old{};
  const bool exists = HostStatus(target, old) == 0;
  if (!exists && !HostErrorIsMissing()) return -1;
  if (exists && old.BlockDevice) return BlockDeviceRefused;
  const int tried = link > 0 && (!exists || old.Regular) ? TryLink(name, target, exists) : 0;
  if (tried != 0) return tried;
  s.TargetName[0] = '\0';
  s.NewFile = false;
  s.InPlace = exists && !old.Regular;
  if (exists && !MayWriteExisting(target)) return -1;
  if (exists && old.Regular && backup && !BackupCanBeMade(target)) return -1;
  if (exists && old.Regular) return OpenReplacement(s, target);
  if (!exists) return OpenNewFile(s, target);
  CopyName(s.WrittenName, name);
  s.Stream = HostCreateForWriting(name);
  return s.Stream != nullptr ? 0 : -1;
}

// Standard input is read as a file only while the command strings come from
// a command file, otherwise they are read from it too, and only when it is
// no terminal: that is the keyboard, read key by key, whose text never ends.
bool StandardInputIsText() { return CommandFiles.CommandFileDepth != NoCommandFile && !HostKeyboardIsTerminal(); }

}  // namespace

bool NameIsStandardStream() { return FileName.FileNameLength == 1 && FileName.FileNameBuffer[0] == '-'; }

InputOpening OpenInputFile(int slot, bool report, bool defaultType) {
  CloseInputFile(slot);
  if (defaultType && !AddDefaultType().Done()) return InputOpening::Failed;
  InputSlot& s = Streams.InputSlots[slot];
  const bool standard = !defaultType && NameIsStandardStream();
  if (standard && !StandardInputIsText()) {
    ReportError(SIC);
    return InputOpening::Failed;
  }
  s.Stream = standard ? HostOpenStandardInput() : HostOpenForReading(TerminatedName(), FileName.FileNameLength);
  if (s.Stream == nullptr && defaultType) s.Stream = OpenInLibrary();
  if (s.Stream == nullptr) {
    if (!report && HostErrorIsMissing()) return InputOpening::Missing;
    ReportFailedOpen(UFI);
    return InputOpening::Failed;
  }
  if (RecordInputIdentity(s, TerminatedName()) < 0) {
    HostCloseFile(s.Stream);
    ReportFailedOpen(UFI);
    return InputOpening::Failed;
  }
  s.Open = true;
  s.EndOfFile = false;
  s.PagesRead = 0;
  if (slot <= RegisterInputSlot) NoteFileUse();
  return InputOpening::Opened;
}

Result OpenOutputFile(int slot, bool report, bool backup) {
  OutputSlot& s = Streams.OutputSlots[slot];
  Streams.Refusal[0] = '\0';
  if (s.Open) return Fail(OFO);
  const int opened = OpenWrittenFile(s, backup);
  if (opened == BlockDeviceRefused) return RefuseOpen("A block device is never written as a file", report);
  if (opened == LinkLedElsewhere) return RefuseOpen("The link led to another file when it was tried", report);
  if (opened < 0 || RecordTargetIdentity(s) < 0) return FailOpen(UFO, report);
  s.Backup = backup;
  s.Open = true;
  NoteFileUse();
  if (!s.InPlace) HostMarkUnfinished(slot, s.WrittenName);
  if (s.TargetName[0] != '\0' && !s.NewFile && report && !backup) {
    static const char superseding[] = "% Superseding existing file\r\n";
    TypeOwnText(superseding, sizeof superseding - 1);
  }
  return Success();
}

const char* OutputRefusal() { return Streams.Refusal[0] != '\0' ? Streams.Refusal : nullptr; }

void CloseInputFile(int slot) {
  InputSlot& s = Streams.InputSlots[slot];
  if (!s.Open) return;
  s.Open = false;
  if (slot <= RegisterInputSlot) NoteFileUse();
  if (HostCloseFile(s.Stream) < 0) {
    ReportHostError();
    ReportError(UCI);
    EndAfterFailedClose(nullptr);
  }
}

Result CloseOutputFile(int slot) {
  OutputSlot& s = Streams.OutputSlots[slot];
  if (!s.Open) return Success();
  NoteFileUse();
  if (HostSyncFile(s.Stream) < 0) {
    ReportHostError();
    ReportError(UWL);
    KeepTextOfFailedSync(slot);
    return Failure();
  }
  if (s.TargetName[0] != '\0') {
    if (Result r = CheckTargetUnchanged(slot); !r.Done()) return r;
  }
  s.Open = false;
  HostMarkFinished(slot);
  if (s.TargetName[0] != '\0') return ReplaceTarget(s);
  return HostCloseFile(s.Stream) < 0 ? FailSave(nullptr, nullptr) : Success();
}

// The text was to be thrown away: a failed close still deletes its file, so
// that no temporary file is left behind unnamed.
void DiscardOutputFile(int slot) {
  OutputSlot& s = Streams.OutputSlots[slot];
  if (!s.Open) return;
  s.Open = false;
  NoteFileUse();
  const bool closed = HostCloseFile(s.Stream) == 0;
  if (!closed) ReportHostError();
  if (!s.InPlace && HostUnlink(s.WrittenName) < 0) {
    ReportHostError();
    ReportErrorWithString(UCD, s.WrittenName);
    EndAfterFailedClose(nullptr);
  }
  HostMarkFinished(slot);
  if (!closed) {
    ReportError(UCO);
    EndAfterFailedClose(nullptr);
  }
}
