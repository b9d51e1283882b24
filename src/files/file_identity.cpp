// Another program may change a file while the editor reads it or before the
// editor replaces it. Reading on from a changed file would splice two
// versions, and replacing it would drop the other program's text, so either
// step is refused once, with a word: the user then knows, and the same
// command given again goes on with the file as it now is.
#include "files/file_identity.h"

#include <cstring>

#include "errors/errors.h"
#include "terminal/terminal.h"

namespace {

bool SameFile(const HostFileIdentity& a, const HostFileIdentity& b) {
  return a.Device == b.Device && a.Inode == b.Inode;
}

bool SameVersion(const HostFileIdentity& a, const HostFileIdentity& b) {
  return SameFile(a, b) && a.Size == b.Size && a.ModifySeconds == b.ModifySeconds &&
         a.ModifyNanoseconds == b.ModifyNanoseconds;
}

void Type(const char* text) { ZDspBf(text, std::strlen(text)); }

// "%name has changed since it was opened: " and what follows from it.
void WarnOfChange(const char* name, const char* consequence, const char* more = "", const char* backup = "") {
  Type("%");
  Type(name);
  Type(" has changed since it was opened: ");
  Type(consequence);
  Type(more);
  Type(backup);
  TypeLineEnd();
}

void NameKeptText(const char* what, const char* name) {
  Type(what);
  Type(name);
  TypeLineEnd();
}

// The text already written to the current output lies in its written file.
void NameTextWrittenSoFar() {
  const OutputSlot& out = Streams.OutputSlots[Streams.CurrentOutput];
  if (out.Open && !out.InPlace) NameKeptText("% The text written so far is in ", out.WrittenName);
}

// The version `now` of a file that was `old` is the one the user has been
// told of: an input reading it in place reads on from it, and an output that
// was to replace `old` replaces it instead, keeping it as the backup. An
// input whose file was replaced under its name still reads the old file,
// which has not changed. `old` is a copy: it is often one of the records
// this changes.
void TakeNewVersion(const HostFileIdentity old, const HostFileIdentity& now) {
  for (InputSlot& in : Streams.InputSlots) {
    if (in.Open && SameFile(in.Identity, now) && SameVersion(in.Identity, old)) in.Identity = now;
  }
  for (OutputSlot& out : Streams.OutputSlots) {
    if (!out.Open || out.TargetName[0] == '\0' || !SameVersion(out.TargetIdentity, old)) continue;
    out.TargetIdentity = now;
    out.TargetChanged = true;
  }
}

// A target named like its own backup (x.bak) is replaced without one.
void WarnOfChangedTarget(const OutputSlot& s) {
  static const char replaced[] = "it is not replaced; the same command again replaces it";
  char backup[BackupNameSize];
  FormBackupName(s.TargetName, backup);
  if (std::strcmp(backup, s.TargetName) == 0) {
    WarnOfChange(s.TargetName, replaced);
    return;
  }
  WarnOfChange(s.TargetName, replaced, " and keeps that version as ", backup);
}

// The version of the target now, when it is another than the one recorded
// (0); 1 when it is the same, gone or no longer a file (which the replacing
// deals with), -1 when its status cannot be read.
int CompareTarget(const OutputSlot& s, HostFileIdentity& now) {
  if (!s.TargetIdentity.Regular) return 1;
  if (HostIdentityOf(s.TargetName, now) < 0) return HostErrorIsMissing() ? 1 : -1;
  return !now.Regular || SameVersion(now, s.TargetIdentity) ? 1 : 0;
}

// UCO after the word on a changed target and the file that holds its text.
Result RefuseChangedTarget(OutputSlot& s, const HostFileIdentity& now, const char* kept) {
  WarnOfChangedTarget(s);
  NameKeptText(kept, s.WrittenName);
  TakeNewVersion(s.TargetIdentity, now);
  return Fail(UCO);
}

}  // namespace

int RecordInputIdentity(InputSlot& s, const char* name) {
  std::memcpy(s.Name, name, std::strlen(name) + 1);
  return HostFileIdentityOf(s.Stream, s.Identity);
}

int CheckInputUnchanged(InputSlot& s) {
  if (!s.Identity.Regular) return 0;
  HostFileIdentity now{};
  if (HostFileIdentityOf(s.Stream, now) < 0) {
    ReportHostError();
    return -1;
  }
  if (SameVersion(now, s.Identity)) return 0;
  WarnOfChange(s.Name, "it is not read on; the same command again reads on from it as it is now");
  NameTextWrittenSoFar();
  TakeNewVersion(s.Identity, now);
  return -1;
}

// A target that no file has (any more) has no version to keep.
int RecordTargetIdentity(OutputSlot& s) {
  s.TargetIdentity = {};
  s.TargetChanged = false;
  if (s.TargetName[0] == '\0') return 0;
  if (HostIdentityOf(s.TargetName, s.TargetIdentity) < 0) {
    s.TargetIdentity = {};
    if (HostErrorIsMissing()) return 0;
    HostCloseFile(s.Stream);
    HostUnlink(s.WrittenName);
    return -1;
  }
  for (const InputSlot& in : Streams.InputSlots) {
    if (in.Open && in.Identity.Regular && SameFile(in.Identity, s.TargetIdentity)) s.TargetIdentity = in.Identity;
  }
  return 0;
}

// Nothing is written before the check, so a change found here leaves the
// page in the buffer. A status that cannot be read is left to the check at
// the close, which fails the save then.
Result CheckTargetsBeforeFinishing() {
  for (int slot = 0; slot < RegisterOutputSlot; ++slot) {
    OutputSlot& s = Streams.OutputSlots[slot];
    HostFileIdentity now{};
    if (s.Open && s.TargetName[0] != '\0' && CompareTarget(s, now) == 0) {
      return RefuseChangedTarget(s, now, "% The text written so far is in ");
    }
  }
  return Success();
}

// E% opens and closes its slot within the one command, with nothing read
// between: the version its open recorded is the one it replaces. A target
// whose status cannot be read fails the save with the slot still open, so
// that the same command can try again.
Result CheckTargetUnchanged(int slot) {
  OutputSlot& s = Streams.OutputSlots[slot];
  if (slot == RegisterOutputSlot) return Success();
  HostFileIdentity now{};
  const int same = CompareTarget(s, now);
  if (same < 0) return FailSave(s.WrittenName, nullptr);
  if (same == 0) return RefuseChangedTarget(s, now, "% The new text is kept in ");
  s.Backup = s.Backup || s.TargetChanged;
  return Success();
}
