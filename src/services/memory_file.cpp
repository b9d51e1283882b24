// The memory file, which holds the name of the file edited last for the next
// start without one. It is used only when it is the user's own ordinary file,
// that nobody else may write, opened without waiting and without following a
// symbolic link; any trouble with it is a warning, after which it is left as
// it is. A new memory reaches the file whole or not at all: it is written
// beside it, readable by the user alone, and renamed over it.
#include <algorithm>
#include <cstring>

#include "base/file_name.h"
#include "files/editor_variables.h"
#include "files/streams.h"
#include "host/host.h"
#include "services/host_services.h"
#include "terminal/terminal.h"

namespace {

// The memory file named by VIN$MEMORY after a leading $, else vink0.tmp
// (vink, the value 0 of 0EJ, .tmp); a value without $ is the memory itself,
// and then no file is used.
const char* MemoryFileName() {
  const char* value = GetEditorVariable("VIN$MEMORY");
  if (value == nullptr) return "vink0.tmp";
  if (value[0] != '$' || value[1] == '\0') return nullptr;
  return value + 1;
}

void Type(const char* text) { ZDspBf(text, std::strlen(text)); }

void Warn(const char* what, const char* name, const char* reason) {
  Type(what);
  Type(" VINK's memory file \"");
  Type(name);
  Type("\": ");
  Type(reason != nullptr ? reason : "unknown failure");
  TypeLineEnd();
}

const char* TroubleText(HostOwnFile kind) {
  switch (kind) {
    case HostOwnFile::Link: return "it is a symbolic link";
    case HostOwnFile::NotOrdinary: return "it is not an ordinary file";
    case HostOwnFile::NotOwn: return "it belongs to another user";
    case HostOwnFile::OthersMayWrite: return "other users may write it";
    default: return HostErrorText();
  }
}

// Opens the memory file; trouble is warned about.
HostOwnFile OpenMemory(const char* name, HostFile*& file) {
  const HostOwnFile kind = HostOpenOwnFile(name, file);
  if (kind != HostOwnFile::Opened && kind != HostOwnFile::Missing) Warn("%Can't use", name, TroubleText(kind));
  return kind;
}

// Reads up to `limit` bytes, or up to and including the first line feed
// when `line` is set, into `text`; -1 on a read error.
std::ptrdiff_t ReadStart(HostFile* file, char* text, std::size_t limit, bool line) {
  std::size_t count = 0;
  while (count < limit) {
    const unsigned char* bytes = nullptr;
    const std::ptrdiff_t got = HostPeekFile(file, bytes);
    if (got < 0) return -1;
    if (got == 0) break;
    std::size_t n = std::min(static_cast<std::size_t>(got), limit - count);
    const void* feed = line ? std::memchr(bytes, '\n', n) : nullptr;
    if (feed != nullptr) n = static_cast<std::size_t>(static_cast<const unsigned char*>(feed) - bytes) + 1;
    std::memcpy(text + count, bytes, n);
    HostSkipFile(file, n);
    count += n;
    if (feed != nullptr) break;
  }
  return static_cast<std::ptrdiff_t>(count);
}

// The first line without its line end; false, with a warning, when it
// cannot be read or does not fit.
bool ReadRememberedName(const char* name, HostFile* file, char* text, std::size_t& length) {
  const std::ptrdiff_t got = ReadStart(file, text, FileNameCapacity + 2, true);
  const bool closed = HostCloseFile(file) == 0;
  if (got < 0 || !closed) {
    Warn("%Can't use", name, HostErrorText());
    return false;
  }
  length = static_cast<std::size_t>(got);
  if (length > 0 && text[length - 1] == '\n') --length;
  if (length > 0 && text[length - 1] == '\r') --length;
  if (length <= FileNameCapacity) return true;
  Warn("%Can't use", name, "the name in it is too long");
  return false;
}

bool WriteWhole(HostFile* file, const char* text, std::size_t length) {
  return HostWriteFile(file, text, length) == length && HostSyncFile(file) == 0;
}

// The warning names the failure before the file that holds the half-made
// memory is removed again.
bool Abandon(const char* name, const char* written) {
  Warn("%Can't write", name, HostErrorText());
  HostUnlink(written);
  return false;
}

// The new memory is written whole to a file of the user's alone beside the
// old one and then takes its name in one step: over the old memory, or, where
// there was none, only while no file has come to have the name since. A
// half-made memory is removed again; a directory entry that could not be made
// durable is warned about but stands.
bool SaveMemory(const char* name, const char* text, std::size_t length, bool replace) {
  char written[HostNameSize];
  HostFile* file = HostCreateTemporary(name, written);
  if (file == nullptr) {
    Warn("%Can't write", name, HostErrorText());
    return false;
  }
  const bool filled = WriteWhole(file, text, length);
  const bool closed = HostCloseFile(file) == 0;
  if (!filled || !closed) return Abandon(name, written);
  if ((replace ? HostRename(written, name) : HostRenameNoReplace(written, name)) != 0) return Abandon(name, written);
  if (HostSyncDirectoryOf(name) == 0) return true;
  Warn("%Can't write", name, HostErrorText());
  return false;
}

// Whether the open old memory already holds exactly the text. False with a
// warning when it cannot be read.
bool HoldsAlready(const char* name, HostFile* file, const char* text, std::size_t length, bool& same) {
  static char old[HostNameSize + 1];
  const std::ptrdiff_t got = ReadStart(file, old, length + 1, false);
  const bool closed = HostCloseFile(file) == 0;
  if (got < 0 || !closed) {
    Warn("%Can't use", name, HostErrorText());
    return false;
  }
  same = static_cast<std::size_t>(got) == length && std::memcmp(old, text, length) == 0;
  return true;
}

}  // namespace

int ReadMemoryFile() {
  const char* name = MemoryFileName();
  if (name == nullptr) return 0;
  HostFile* file = nullptr;
  if (OpenMemory(name, file) != HostOwnFile::Opened) return 0;
  static char text[FileNameCapacity + 2];
  std::size_t length = 0;
  if (!ReadRememberedName(name, file, text, length)) return 0;
  std::memcpy(FileName.FileNameBuffer, text, length);
  FileName.FileNameLength = length;
  return length > 0 ? -1 : 0;
}

int WriteMemoryFile(const char* text, std::size_t length) {
  const char* name = MemoryFileName();
  if (name == nullptr) return 0;
  // The memory is read back as its first line without the line end, so a
  // name holding a line feed, or ending in a carriage return, would come back
  // as another name: the memory is emptied instead.
  if (std::memchr(text, '\n', length) != nullptr || (length > 0 && text[length - 1] == '\r')) length = 0;
  HostFile* file = nullptr;
  const HostOwnFile kind = OpenMemory(name, file);
  if (kind != HostOwnFile::Opened && kind != HostOwnFile::Missing) return 0;
  bool same = false;
  if (kind == HostOwnFile::Opened && !HoldsAlready(name, file, text, length, same)) return 0;
  if (same) return -1;
  return SaveMemory(name, text, length, kind == HostOwnFile::Opened) ? -1 : 0;
}
