// Giving a written file its final name so that the name never lacks a file:
// a new file takes its name only while no file has it; an old file becomes
// the backup by a hard link (or a copy), and the new file, with the old
// file's owner, group, attributes and mode as they are now, is renamed over
// it in one step. A file with several links, or one whose owner or
// attributes the new file cannot have, takes the new text in place instead,
// and only once its whole old text is durable in a file beside it. A save
// that cannot finish leaves the text in files it names, and the editor goes on.
#include <cstring>

#include "files/streams.h"

namespace {

// Copies the open source to the destination through the streams' buffers.
int CopyStream(HostFile* in, HostFile* out) {
  for (;;) {
    const unsigned char* bytes = nullptr;
    const std::ptrdiff_t n = HostPeekFile(in, bytes);
    if (n <= 0) return n == 0 ? 0 : -1;
    if (HostWriteFile(out, bytes, static_cast<std::size_t>(n)) != static_cast<std::size_t>(n)) return -1;
    HostSkipFile(in, static_cast<std::size_t>(n));
  }
}

// A copy to a file of its own gets the source's permission bits and times; a
// copy in place keeps the destination's own owner, group, attributes and mode.
enum class Copy { OwnFile, InPlace };

// Copies the open source into the open file, makes it durable and closes
// both. A copy of its own is the user's alone until it holds the whole text,
// and only then gets the source's mode, so that nobody the source keeps out
// can open the copy meanwhile.
int CopyOpenFiles(HostFile* in, HostFile* out, Copy kind) {
  const bool own = kind == Copy::OwnFile;
  HostFileStatus status{};
  bool copied = HostFileStatusOf(in, status) == 0 && CopyStream(in, out) == 0 && HostSyncFile(out) == 0;
  copied = copied && (!own || (HostSetMode(out, status.Mode) == 0 && HostSetTimes(out, status.Times) == 0));
  const bool outClosed = HostCloseFile(out) == 0;
  const bool inClosed = HostCloseFile(in) == 0;
  return copied && outClosed && inClosed ? 0 : -1;
}

// Copies source into destination in place, which is not touched before the
// source is open.
int CopyInto(const char* source, const char* destination) {
  HostFile* in = HostOpenForReading(source, std::strlen(source));
  if (in == nullptr) return -1;
  HostFile* out = HostCreateForWriting(destination);
  if (out == nullptr) {
    HostCloseFile(in);
    return -1;
  }
  return CopyOpenFiles(in, out, Copy::InPlace);
}

// Copies source to a new temporary file of the kind beside `beside`, whose
// name goes to `copy`. On failure the temporary file is gone again, with the
// host's error of the step that failed kept.
int CopyBeside(const char* source, const char* beside, char* copy, HostTemporary kind) {
  HostFile* in = HostOpenForReading(source, std::strlen(source));
  if (in == nullptr) return -1;
  HostFile* out = HostCreateTemporary(beside, copy, kind);
  if (out == nullptr) {
    HostCloseFile(in);
    return -1;
  }
  if (CopyOpenFiles(in, out, Copy::OwnFile) == 0) return 0;
  HostUnlink(copy);
  return -1;
}

// Copies source to a temporary file beside the destination and renames it
// over the destination, which thus holds its old bytes until it holds all of
// the new ones: a rename that failed because the source lies on another
// device works from beside the destination.
int CopyInOneStep(const char* source, const char* destination) {
  char temporary[HostNameSize];
  if (CopyBeside(source, destination, temporary, HostTemporary::NewText) < 0) return -1;
  if (HostRename(temporary, destination) == 0) return 0;
  HostUnlink(temporary);
  return -1;
}

int MoveFileByCopy(const char* source, const char* destination) {
  if (CopyInOneStep(source, destination) < 0) return -1;
  return HostUnlink(source);
}

// An older backup goes before the target's links are counted: a save
// interrupted between its link and its rename leaves the backup as a second
// link to the target, which is no reason to rewrite the target in place.
int RemoveOldBackup(const char* backup) { return HostUnlink(backup) < 0 && !HostErrorIsMissing() ? -1 : 0; }

// The old file stays under its name and also becomes the backup: a hard link
// when the old file is not rewritten in place and links are allowed, a copy
// otherwise. The backup is whole before the target changes, so a copy cut
// short by a kill is only ever beside the old file, never instead of it; a
// copy is made under a name of its own and takes the backup's name whole.
int MakeBackup(const char* target, const char* backup, bool copyNeeded) {
  if (!copyNeeded && HostLink(target, backup) == 0) return 0;
  return CopyInOneStep(target, backup);
}

// The new file gets the owner and group of the old one as it is now, its
// extended attributes (access-control lists among them) and then its mode,
// which a change of owner may have cut; false when one of them cannot be had.
bool CarryAttributes(HostFile* file, const char* target, const HostFileStatus& old) {
  HostFileStatus now{};
  const bool owned = HostSetOwner(file, old.Owner, old.Group) == 0 ||
                     (HostFileStatusOf(file, now) == 0 && now.Owner == old.Owner && now.Group == old.Group);
  return owned && HostCopyAttributes(target, file) == 0 && HostSetMode(file, old.Mode) == 0;
}

const char* LastComponent(const char* name) {
  const char* slash = std::strrchr(name, '/');
  return slash != nullptr ? slash + 1 : name;
}

// The written file has lost its name (its directory was renamed or removed,
// or the file itself deleted): the open stream still holds the text, which
// goes to a file beside the target, or in the current directory when the
// target's directory is gone. A name that could not be looked at for another
// reason keeps the file it may still lead to; one that leads to the stream
// after all is a second copy, which goes.
Result RescueText(OutputSlot& s) {
  if (!HostErrorIsMissing()) {
    HostCloseFile(s.Stream);
    return FailSave(s.WrittenName, nullptr);
  }
  ReportFailedSave();
  char kept[HostNameSize];
  HostFile* copy = HostCreateTemporary(s.TargetName, kept);
  if (copy == nullptr && HostErrorIsMissing()) copy = HostCreateTemporary(LastComponent(s.TargetName), kept);
  const bool copied =
      copy != nullptr && HostRewindFile(s.Stream) == 0 && CopyStream(s.Stream, copy) == 0 && HostSyncFile(copy) == 0;
  const bool closed = copy == nullptr || HostCloseFile(copy) == 0;
  if (!copied || !closed) ReportHostError();
  if (copied && closed && HostCheckName(s.Stream, s.WrittenName) == 0) HostUnlink(s.WrittenName);
  HostCloseFile(s.Stream);
  return copy != nullptr ? NameSavedTexts(kept, nullptr) : Failure();
}

Result SyncDirectory(const char* target) {
  return HostSyncDirectoryOf(target) < 0 ? FailSave(nullptr, nullptr) : Success();
}

// A new file takes its name only while no other file has it: one that
// appeared meanwhile is not replaced, and the new text stays where it is.
Result TakeNewName(OutputSlot& s) {
  const bool moded = HostSetMode(s.Stream, HostNewFileMode()) == 0;
  if (HostCloseFile(s.Stream) < 0 || !moded) return FailSave(s.WrittenName, nullptr);
  if (HostRenameNoReplace(s.WrittenName, s.TargetName) < 0) return FailSave(s.WrittenName, nullptr);
  return SyncDirectory(s.TargetName);
}

// A copy in place that failed: the old text goes back in place from its copy
// (which then goes, unless it is the backup), so that the target is whole
// again; where even that fails, both texts are named.
Result PutOldTextBack(const char* written, const char* target, const char* old, bool ownCopy) {
  ReportFailedSave();
  if (CopyInto(old, target) < 0) {
    ReportHostError();
    return NameSavedTexts(written, old);
  }
  if (ownCopy && HostUnlink(old) < 0) return NameSavedTexts(written, old);
  return NameSavedTexts(written, nullptr);
}

// The old text is durable beside the target (in the backup, or in a copy of
// its own that goes once the new text is in) before the target is rewritten
// in place; a copy that cannot be made refuses the save before anything changed.
Result CopyInPlace(const char* written, const char* target, const char* backup) {
  char aside[HostNameSize];
  if (backup == nullptr && CopyBeside(target, target, aside, HostTemporary::OldText) < 0) {
    return FailSave(written, nullptr);
  }
  const char* old = backup != nullptr ? backup : aside;
  if (HostSyncDirectoryOf(target) < 0) {
    if (backup == nullptr) HostUnlink(aside);
    return FailSave(written, nullptr);
  }
  if (CopyInto(written, target) < 0) return PutOldTextBack(written, target, old, backup == nullptr);
  if (HostUnlink(written) < 0) return FailSave(written, backup == nullptr ? old : nullptr);
  if (backup == nullptr && HostUnlink(aside) < 0) return FailSave(nullptr, aside);
  return Success();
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

Result ReplaceTarget(OutputSlot& s) {
  const char* target = s.TargetName;
  const char* written = s.WrittenName;
  if (HostCheckName(s.Stream, written) < 0) return RescueText(s);
  if (s.NewFile) return TakeNewName(s);
  // A target named like its own backup (x.bak) cannot have one: it is simply replaced.
  char backupName[BackupNameSize];
  FormBackupName(target, backupName);
  const bool backup = s.Backup && std::strcmp(backupName, target) != 0;
  HostFileStatus old{};
  const bool ready = (!backup || RemoveOldBackup(backupName) == 0) && HostStatus(target, old) == 0;
  const bool synced = ready && HostSyncFile(s.Stream) == 0;
  const bool inPlace = synced && (old.LinkCount > 1 || !CarryAttributes(s.Stream, target, old));
  if (HostCloseFile(s.Stream) < 0 || !synced) return FailSave(written, nullptr);
  if (backup && MakeBackup(target, backupName, inPlace) < 0) return FailSave(written, nullptr);
  if (inPlace) return CopyInPlace(written, target, backup ? backupName : nullptr);
  if (HostRename(written, target) < 0 && MoveFileByCopy(written, target) < 0) return FailSave(written, nullptr);
  return SyncDirectory(target);
}
