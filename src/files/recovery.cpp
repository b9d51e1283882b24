// The text only the editor holds: which outputs hold changed text, the
// recovery file that keeps the buffer when the editor has to end, and the
// announcement, when a file is opened for editing, of what earlier runs
// left beside it.
#include "files/recovery.h"

#include <cstdio>
#include <cstring>

#include "base/file_name.h"
#include "buffer/edit_buffer.h"
#include "files/streams.h"
#include "terminal/terminal.h"

RecoveryState Recovery;

namespace {

constexpr char RecoverySuffix[] = ".save";
constexpr int RecoveryNumbers = 100;  // ".save", ".save1" .. ".save99"
constexpr char NoFileName[] = "vinkx";

void Say(const char* text) { HostWriteError(text, std::strlen(text)); }

void SayKept(const char* what, const char* name) {
  Say("% ");
  Say(what);
  Say(name);
  Say("\r\n");
}

bool IsDigits(const char* text, std::size_t length) {
  for (std::size_t k = 0; k < length; ++k) {
    if (text[k] < '0' || text[k] > '9') return false;
  }
  return true;
}

// The recovery file's name for `base` and the number (none for 0); false
// when it does not fit.
bool RecoveryName(const char* base, int number, char* name) {
  const int length = number == 0 ? std::snprintf(name, HostNameSize, "%s%s", base, RecoverySuffix)
                                 : std::snprintf(name, HostNameSize, "%s%s%d", base, RecoverySuffix, number);
  return length > 0 && static_cast<std::size_t>(length) < HostNameSize;
}

// The buffer's text, both sides of the gap, in the first free recovery name.
bool WriteRecoveryFileFor(const char* base, char* name) {
  const TextPieceList text = TextPieces(0, TextSize());
  const HostPiece pieces[] = {{text.Before.data(), text.Before.size()}, {text.After.data(), text.After.size()}};
  for (int number = 0; number < RecoveryNumbers; ++number) {
    if (!RecoveryName(base, number, name)) return false;
    if (HostWritePrivateFile(name, pieces, 2) == 0) return true;
    if (!HostErrorIsExisting()) return false;
  }
  return false;
}

bool FileIsOpen() { return Streams.InputSlots[0].Open || Streams.OutputSlots[0].Open; }

// Once: an end that follows another (a failed delete in the cleanup after
// a hang-up) finds the buffer kept already.
void WriteRecoveryFile() {
  if (Recovery.RecoveryFileWritten) return;
  Recovery.RecoveryFileWritten = true;
  char name[HostNameSize];
  const bool beside = Recovery.EditedName[0] != '\0' && FileIsOpen();
  if ((beside && WriteRecoveryFileFor(Recovery.EditedName, name)) || WriteRecoveryFileFor(NoFileName, name)) {
    SayKept("The text of the buffer is kept in ", name);
  } else {
    Say("% The text of the buffer could not be kept: ");
    Say(HostErrorText());
    Say("\r\n");
  }
}

// The pages already written stay in the file that received them, which no
// exit deletes from now on.
void KeepWrittenOutput(int slot) {
  OutputSlot& s = Streams.OutputSlots[slot];
  if (!s.Open || !Recovery.Written.Pages[slot]) return;
  HostMarkFinished(slot);
  s.Open = false;
  const bool durable = HostSyncFile(s.Stream) == 0;
  const bool closed = HostCloseFile(s.Stream) == 0;
  SayKept(durable && closed ? "The pages written so far are kept in " : "Some of the pages written are in ",
          s.WrittenName);
}

// A recovery file: ".save" and digits at most. What a save left:
// ".vinkx-", the number of the process that wrote it, "-" and more.
bool IsRecoverySuffix(const char* suffix) {
  const std::size_t length = sizeof RecoverySuffix - 1;
  return std::strncmp(suffix, RecoverySuffix, length) == 0 && IsDigits(suffix + length, std::strlen(suffix + length));
}

bool IsLeftBySave(const char* suffix) {
  static const char prefix[] = ".vinkx-";
  const std::size_t length = sizeof prefix - 1;
  if (std::strncmp(suffix, prefix, length) != 0) return false;
  const char* digits = suffix + length;
  const char* dash = std::strchr(digits, '-');
  const auto count = dash != nullptr ? static_cast<std::size_t>(dash - digits) : 0;
  if (count == 0 || count > 9 || !IsDigits(digits, count)) return false;
  long pid = 0;
  for (std::size_t k = 0; k < count; ++k) pid = pid * 10 + (digits[k] - '0');
  return !HostProcessRuns(pid);
}

// A save's copy of the old text has "-old-" after the process number; its
// other files hold new text, whole or in part.
const char* WhatASaveLeft(const char* suffix) {
  const char* afterNumber = std::strchr(suffix + 1, '-');
  afterNumber = afterNumber != nullptr ? std::strchr(afterNumber + 1, '-') : nullptr;
  const bool oldText = afterNumber != nullptr && std::strncmp(afterNumber, "-old-", 5) == 0;
  return oldText ? " holds the old text, kept by a save that did not finish\r\n"
                 : " was left by a save that did not finish\r\n";
}

void FoundBeside(const char* sibling, const char* suffix) {
  const bool recovery = IsRecoverySuffix(suffix);
  if (Recovery.Left.Count == AnnouncedCount || !(recovery || IsLeftBySave(suffix))) return;
  std::memcpy(Recovery.Left.Names[Recovery.Left.Count], sibling, std::strlen(sibling) + 1);
  Recovery.Left.What[Recovery.Left.Count] =
      recovery ? " keeps text of an edit that ended unsaved\r\n" : WhatASaveLeft(suffix);
  ++Recovery.Left.Count;
}

void Type(const char* text) { ZDspBf(text, std::strlen(text)); }

// In the order of their names, whatever order the directory holds them in.
void AnnounceLeftFiles() {
  int order[AnnouncedCount];
  for (int k = 0; k < Recovery.Left.Count; ++k) {
    int at = k;
    for (; at > 0 && std::strcmp(Recovery.Left.Names[order[at - 1]], Recovery.Left.Names[k]) > 0; --at)
      order[at] = order[at - 1];
    order[at] = k;
  }
  for (int k = 0; k < Recovery.Left.Count; ++k) {
    Type("% ");
    Type(Recovery.Left.Names[order[k]]);
    TypeOwnText(Recovery.Left.What[order[k]], std::strlen(Recovery.Left.What[order[k]]));
  }
}

}  // namespace

void NoteTextWritten(int slot) {
  Recovery.Written.Pages[slot] = true;
  Recovery.Written.Changed[slot] = Recovery.Written.Changed[slot] || EditBuffer.TextChanged;
}

void NoteOutputOpened(int slot) {
  Recovery.Written.Pages[slot] = false;
  Recovery.Written.Changed[slot] = false;
}

bool OutputsHoldChangedText() {
  return (Streams.OutputSlots[0].Open && Recovery.Written.Changed[0]) ||
         (Streams.OutputSlots[1].Open && Recovery.Written.Changed[1]);
}

// Once: a way out that follows the first (a signal noted during the end of
// the keys) finds nothing more to keep.
void KeepUnsavedText() {
  if (Recovery.UnsavedTextKept || (!EditBuffer.TextChanged && !OutputsHoldChangedText())) return;
  Recovery.UnsavedTextKept = true;
  KeepWrittenOutput(0);
  KeepWrittenOutput(1);
  if (TextSize() > 0) WriteRecoveryFile();
}

void KeepChangedBuffer() {
  if (EditBuffer.TextChanged && TextSize() > 0) WriteRecoveryFile();
}

// The standard streams have no directory: their text is kept under the
// editor's own name, and no file is left beside them.
void NoteEditedFile() {
  const std::size_t length = NameIsStandardStream() ? 0 : FileName.FileNameLength;
  std::memcpy(Recovery.EditedName, FileName.FileNameBuffer, length);
  Recovery.EditedName[length] = '\0';
  Recovery.Left.Count = 0;
  if (length == 0) return;
  HostFindBeside(Recovery.EditedName, FoundBeside);
  AnnounceLeftFiles();
}
