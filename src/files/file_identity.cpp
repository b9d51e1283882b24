// Another program may change a file while the editor reads it or before the
// editor replaces it. Reading on from a changed file would splice two
// versions, and replacing it would drop the other program's text, so either
// step is refused once, with a word: the user then knows, and the same
// command given again goes on with the file as it now is.
#include "files/file_identity.h"

#include <cstring>

#include "errors/errors.h"
#include "typeout/typeout.h"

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
  Type("\r\n");
}

void NameKeptText(const char* what, const char* name) {
  Type(what);
  Type(name);
  Type("\r\n");
}

// The text already written to the current output lies in its written file.
void NameTextWrittenSoFar() {
  const OutputSlot& out = OutputSlots[CurrentOutput];
  if (out.Open && !out.InPlace) NameKeptText("% The text written so far is in ", out.WrittenName);
}

// An output that replaces the file whose new version a read has just
// reported replaces that version, and keeps it as the backup.
void TakeNewVersionForTargets(const HostFileIdentity& old, const HostFileIdentity& now) {
  for (OutputSlot& out : OutputSlots) {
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
  TakeNewVersionForTargets(s.Identity, now);
  s.Identity = now;
  return -1;
}

int RecordTargetIdentity(OutputSlot& s) {
  s.TargetIdentity = {};
  s.TargetChanged = false;
  if (s.TargetName[0] == '\0') return 0;
  if (HostIdentityOf(s.TargetName, s.TargetIdentity) < 0) {
    HostCloseFile(s.Stream);
    HostUnlink(s.WrittenName);
    return -1;
  }
  for (const InputSlot& in : InputSlots) {
    if (in.Open && in.Identity.Regular && SameFile(in.Identity, s.TargetIdentity)) s.TargetIdentity = in.Identity;
  }
  return 0;
}

// E% opens and closes its slot within the one command, with nothing read
// between: the version its open recorded is the one it replaces. A target
// whose status cannot be read ends the program as any failed close does.
int CheckTargetUnchanged(int slot) {
  OutputSlot& s = OutputSlots[slot];
  if (slot == RegisterOutputSlot || !s.TargetIdentity.Regular) return 0;
  HostFileIdentity now{};
  if (HostIdentityOf(s.TargetName, now) < 0) {
    if (HostErrorIsMissing()) return 0;
    FailClose(s.WrittenName);
  }
  if (SameVersion(now, s.TargetIdentity)) {
    s.Backup = s.Backup || s.TargetChanged;
    return 0;
  }
  WarnOfChangedTarget(s);
  NameKeptText("% The new text is kept in ", s.WrittenName);
  s.TargetIdentity = now;
  s.TargetChanged = true;
  return Fail(UCO);
}
