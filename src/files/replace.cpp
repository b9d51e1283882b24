// Replacing a file by its new text so that its name never lacks a file: the
// backup is a hard link (or a copy), the new file is renamed over the old one
// in one step, and a file with several links is rewritten in place instead.
#include <cstring>

#include "files/streams.h"

namespace {

// Copies source to destination through the streams' buffers. The destination
// gets the source's permission bits, and its times when keepTimes is set; a
// destination this copy created is deleted again when the copy fails.
int CopyFile(const char* source, const char* destination, bool keepTimes, bool deleteOnFailure) {
  HostFile* in = HostOpenForReading(source, std::strlen(source));
  if (in == nullptr) return -1;
  HostFileStatus status{};
  HostFile* out = HostFileStatusOf(in, status) < 0 ? nullptr : HostCreateForWriting(destination);
  bool copied = out != nullptr && HostSetMode(out, status.Mode) == 0;
  for (;;) {
    const unsigned char* bytes = nullptr;
    const std::ptrdiff_t n = copied ? HostPeekFile(in, bytes) : 0;
    if (n <= 0) {
      copied = copied && n == 0;
      break;
    }
    copied = HostWriteFile(out, bytes, static_cast<std::size_t>(n)) == static_cast<std::size_t>(n);
    HostSkipFile(in, static_cast<std::size_t>(n));
  }
  copied = copied && HostSyncFile(out) == 0 && (!keepTimes || HostSetTimes(out, status.Times) == 0);
  const bool outClosed = out == nullptr || HostCloseFile(out) == 0;
  const bool inClosed = HostCloseFile(in) == 0;
  if (copied && outClosed && inClosed) return 0;
  if (out != nullptr && deleteOnFailure) HostUnlink(destination);
  return -1;
}

// Copies source to a temporary file beside the destination and renames it
// over the destination, which thus holds its old bytes until it holds all of
// the new ones: a rename that failed because the source lies on another
// device works from beside the destination. On failure the temporary file
// still exists, so deleting it keeps the host's error of the step that failed.
int CopyInOneStep(const char* source, const char* destination) {
  char temporary[HostNameSize];
  HostFile* reserved = HostCreateTemporary(destination, temporary);
  if (reserved == nullptr) return -1;
  if (HostCloseFile(reserved) == 0 && CopyFile(source, temporary, true, false) == 0 &&
      HostRename(temporary, destination) == 0) {
    return 0;
  }
  HostUnlink(temporary);
  return -1;
}

// An older backup goes before the target's links are counted: a save
// interrupted between its link and its rename leaves the backup as a second
// link to the target, which is no reason to rewrite the target in place.
int RemoveOldBackup(const char* backup) { return HostUnlink(backup) < 0 && !HostErrorIsMissing() ? -1 : 0; }

// The old file stays under its name and also becomes name.bak: a hard link
// when the old file is not rewritten in place and links are allowed, a copy
// otherwise. An older backup is replaced. The backup is whole before the
// target changes, so a copy cut short by a kill is only ever beside the old
// file, never instead of it.
int MakeBackup(const char* target, bool copyNeeded) {
  char backup[BackupNameSize];
  FormBackupName(target, backup);
  if (RemoveOldBackup(backup) < 0) return -1;
  if (!copyNeeded && HostLink(target, backup) == 0) return 0;
  return CopyFile(target, backup, true, true);
}

}  // namespace

void FormBackupName(const char* target, char* backup) {
  const std::size_t length = std::strlen(target);
  std::size_t cut = length;
  for (std::size_t i = length; i > 0 && target[i - 1] != '/' && target[i - 1] != '\\'; --i) {
    if (target[i - 1] == '.') {
      cut = i - 1;
      break;
    }
  }
  std::memcpy(backup, target, cut);
  std::memcpy(backup + cut, ".bak", 5);
}

int MoveFileByCopy(const char* source, const char* destination) {
  if (CopyInOneStep(source, destination) < 0) return -1;
  return HostUnlink(source);
}

void ReplaceTarget(const OutputSlot& s) {
  const char* target = s.TargetName;
  const char* written = s.WrittenName;
  // A target named like its own backup (x.bak) cannot have one: it is simply replaced.
  char backupName[BackupNameSize];
  FormBackupName(target, backupName);
  const bool backup = s.Backup && std::strcmp(backupName, target) != 0;
  if (backup && RemoveOldBackup(backupName) < 0) FailClose(written);
  HostFileStatus old{};
  if (HostStatus(target, old) < 0 && !HostErrorIsMissing()) FailClose(written);
  const bool shared = old.LinkCount > 1;
  if (backup && MakeBackup(target, shared) < 0) FailClose(written);
  if (shared) {
    if (CopyFile(written, target, false, false) < 0) FailClose(written);
    if (HostUnlink(written) < 0) FailClose(nullptr);
  } else if (HostRename(written, target) < 0 && MoveFileByCopy(written, target) < 0) {
    FailClose(written);
  }
  if (HostSyncDirectoryOf(target) < 0) FailClose(nullptr);
}
