// The slot tables, the byte writer, the report of a host failure and the
// fatal end after a failed close.
#include "files/streams.h"

#include <cstring>

#include "errors/errors.h"
#include "files/recovery.h"
#include "terminal/terminal.h"

StreamState Streams;

std::size_t Zfwrite(const void* bytes, std::size_t count, HostFile* stream) {
  return HostWriteFile(stream, bytes, count);
}

void ReportHostError() {
  const char* text = HostErrorText();
  if (text == nullptr || *text == '\0') text = "???";
  std::size_t length = std::strlen(text);
  if (text[length - 1] == '\n') --length;
  const auto* first = reinterpret_cast<const unsigned char*>(text);
  ReportErrorWithRange(SYS, first, first + length);
}

namespace {

void NameFile(const char* lead, std::size_t leadLength, const char* name) {
  ZDspBf(lead, leadLength);
  ZDspBf(name, std::strlen(name));
  TypeLineEnd();
}

void NameKeptFile(const char* name) {
  static const char kept[] = "% The new text is kept in ";
  NameFile(kept, sizeof kept - 1, name);
}

}  // namespace

// The outputs still open hold what the user wrote: their bytes are written
// out, and one that was to replace a file is named where it lies; a signal
// from now on deletes none of them. Changed text of the buffer goes to a
// recovery file.
void EndAfterFailedClose(const char* keptName) {
  for (int slot = 0; slot < OutputSlotCount; ++slot) HostMarkFinished(slot);
  if (keptName != nullptr) NameKeptFile(keptName);
  for (OutputSlot& s : Streams.OutputSlots) {
    if (!s.Open) continue;
    HostSyncFile(s.Stream);
    if (s.TargetName[0] != '\0') NameKeptFile(s.WrittenName);
  }
  KeepChangedBuffer();
  HostExit(1);
}

void ReportFailedSave() {
  ReportHostError();
  ReportError(UCO);
}

Result NameSavedTexts(const char* newText, const char* oldText) {
  static const char old[] = "% The old text is kept in ";
  if (newText != nullptr) NameKeptFile(newText);
  if (oldText != nullptr) NameFile(old, sizeof old - 1, oldText);
  return Failure();
}

Result FailSave(const char* newText, const char* oldText) {
  ReportFailedSave();
  return NameSavedTexts(newText, oldText);
}
