#include "services/allowed_startup_file.h"

#include <cstdio>
#include <cstring>

#include "buffer/edit_buffer.h"
#include "core/expression.h"
#include "host/host.h"
#include "services/sha256.h"
#include "terminal/terminal.h"

namespace {

constexpr char StartupFileName[] = "VINK.INI";
constexpr std::size_t EntrySize = Sha256::HexSize + 1 + HostNameSize;

// A name made of pieces; false when it would not fit.
bool Join(char* name, const char* first, const char* second, const char* third = "") {
  const int n = std::snprintf(name, HostNameSize, "%s%s%s", first, second, third);
  return n > 0 && static_cast<std::size_t>(n) < HostNameSize;
}

// The state directory: $XDG_STATE_HOME/vinkx when that is an absolute name,
// else $HOME/.local/state/vinkx; false when neither can be formed.
bool StateDirectory(char* directory) {
  const char* base = HostGetEnvironment("XDG_STATE_HOME");
  if (base != nullptr && base[0] == '/') return Join(directory, base, "/vinkx");
  base = HostGetEnvironment("HOME");
  return base != nullptr && base[0] == '/' && Join(directory, base, "/.local/state/vinkx");
}

bool ListName(char* name) {
  char directory[HostNameSize];
  return StateDirectory(directory) && Join(name, directory, "/allowed-ini");
}

// The absolute name of the current directory's start-up file.
bool StartupFilePath(char* path) {
  char directory[HostNameSize];
  if (HostCurrentDirectory(directory) != 0) return false;
  const bool rooted = directory[std::strlen(directory) - 1] == '/';
  return Join(path, directory, rooted ? "" : "/", StartupFileName);
}

const char* FailureText() {
  const char* text = HostErrorText();
  return text != nullptr ? text : "unknown failure";
}

const char* TroubleText(HostOwnFile kind) {
  switch (kind) {
    case HostOwnFile::Link: return "it is a symbolic link";
    case HostOwnFile::NotOrdinary: return "it is not an ordinary file";
    default: return FailureText();
  }
}

// Reads the whole open file into the hash and, when `insert` is set, its
// first page (up to the first form feed) into the buffer; `inserted` counts
// what went in. -1 on a read error, -2 when the buffer refused the text.
int ReadWhole(HostFile* file, Sha256& hash, bool insert, std::size_t& inserted) {
  bool pageEnded = !insert;
  for (;;) {
    const unsigned char* bytes = nullptr;
    const std::ptrdiff_t got = HostPeekFile(file, bytes);
    if (got <= 0) return static_cast<int>(got);
    const std::size_t count = static_cast<std::size_t>(got);
    hash.Add(bytes, count);
    if (!pageEnded) {
      const auto* feed = static_cast<const unsigned char*>(std::memchr(bytes, '\f', count));
      const std::size_t page = feed != nullptr ? static_cast<std::size_t>(feed - bytes) : count;
      if (!InsertText(bytes, page).Done()) return -2;
      inserted += page;
      pageEnded = feed != nullptr;
    }
    HostSkipFile(file, count);
  }
}

using EntryVisit = void (*)(const char* entry, std::size_t length, void* context);

// Hands `visit` every line of the list that can be an entry, without its
// line end; longer lines are passed over. -1 on a read error.
int ForEachEntry(HostFile* list, EntryVisit visit, void* context) {
  static char entry[EntrySize + 1];
  std::size_t length = 0;
  bool overlong = false;
  for (;;) {
    const unsigned char* bytes = nullptr;
    const std::ptrdiff_t got = HostPeekFile(list, bytes);
    if (got < 0) return -1;
    if (got == 0) break;
    for (std::ptrdiff_t i = 0; i < got; ++i) {
      if (bytes[i] == '\n') {
        if (!overlong) visit(entry, length, context);
        length = 0;
        overlong = false;
      } else if (length < EntrySize) {
        entry[length++] = static_cast<char>(bytes[i]);
      } else {
        overlong = true;
      }
    }
    HostSkipFile(list, static_cast<std::size_t>(got));
  }
  if (length > 0 && !overlong) visit(entry, length, context);
  return 0;
}

// The name an entry is for, when it has the form "<64 hex digits> <name>".
bool EntryNames(const char* entry, std::size_t length, const char* path) {
  const std::size_t pathLength = std::strlen(path);
  return length == Sha256::HexSize + 1 + pathLength && entry[Sha256::HexSize] == ' ' &&
         std::memcmp(entry + Sha256::HexSize + 1, path, pathLength) == 0;
}

enum class Allowance { Unknown, Changed, Allowed };

struct Search {
  const char* Path;
  const char* Hex;
  Allowance Found;
};

void Compare(const char* entry, std::size_t length, void* context) {
  Search& search = *static_cast<Search*>(context);
  if (!EntryNames(entry, length, search.Path)) return;
  const bool same = std::memcmp(entry, search.Hex, Sha256::HexSize) == 0;
  if (same) search.Found = Allowance::Allowed;
  if (!same && search.Found == Allowance::Unknown) search.Found = Allowance::Changed;
}

// Whether the list allows the file with that content. A list that is not
// the user's own ordinary file allows nothing.
Allowance LookUp(const char* path, const char* hex) {
  char name[HostNameSize];
  HostFile* list = nullptr;
  if (!ListName(name) || HostOpenOwnFile(name, list) != HostOwnFile::Opened) return Allowance::Unknown;
  Search search{path, hex, Allowance::Unknown};
  ForEachEntry(list, Compare, &search);
  HostCloseFile(list);
  return search.Found;
}

void Type(const char* text) { ZDspBf(text, std::strlen(text)); }

void WarnIgnored(const char* path, const char* reason) {
  Type("%Ignoring \"");
  Type(path);
  Type("\": ");
  Type(reason);
  TypeLineEnd();
}

void WarnNotAllowed(const char* path, Allowance found) {
  WarnIgnored(path, found == Allowance::Changed
                        ? "it changed since it was allowed; vinkx --allow-ini in its directory allows it again"
                        : "it is not allowed; vinkx --allow-ini in its directory allows it");
}

// The page is read before the file is known to be allowed, so that what is
// judged is what runs; a page not allowed is taken out again.
Result InsertAllowedPage(const char* path, HostFile* file) {
  Sha256 hash;
  std::size_t inserted = 0;
  const int read = ReadWhole(file, hash, true, inserted);
  HostCloseFile(file);
  char hex[Sha256::HexSize + 1];
  hash.FinishHex(hex);
  const Allowance found = read == 0 ? LookUp(path, hex) : Allowance::Unknown;
  if (read == 0 && found == Allowance::Allowed) return PushNumber(-1);
  DeleteBeforePointer(static_cast<ptrdiff_t>(inserted));
  if (read == -2) return Failure();
  if (read == -1) WarnIgnored(path, FailureText());
  if (read == 0) WarnNotAllowed(path, found);
  return PushNumber(0);
}

}  // namespace

Result AnswerStartupFile() {
  char path[HostNameSize];
  if (!StartupFilePath(path)) std::memcpy(path, StartupFileName, sizeof StartupFileName);
  HostFile* file = nullptr;
  const HostOwnFile kind = HostOpenOrdinaryFile(StartupFileName, file);
  if (kind == HostOwnFile::Opened) return InsertAllowedPage(path, file);
  if (kind != HostOwnFile::Missing) WarnIgnored(path, TroubleText(kind));
  return PushNumber(0);
}

namespace {

void Say(const char* text) { HostWrite(text, std::strlen(text)); }

int Refuse(const char* path, const char* reason) {
  const char* const pieces[] = {"vinkx: can't allow \"", path, "\": ", reason, "\n"};
  for (const char* piece : pieces) HostWriteError(piece, std::strlen(piece));
  return 1;
}

struct Rewrite {
  HostFile* File;
  const char* Path;
  bool Written;
};

// Every entry for another name is kept as it was.
void Keep(const char* entry, std::size_t length, void* context) {
  Rewrite& rewrite = *static_cast<Rewrite*>(context);
  if (EntryNames(entry, length, rewrite.Path)) return;
  rewrite.Written = rewrite.Written && HostWriteFile(rewrite.File, entry, length) == length &&
                    HostWriteFile(rewrite.File, "\n", 1) == 1;
}

// The new list is written whole beside the old one, for the user alone, and
// then takes its name in one step. Nullptr once it has, else what failed; an
// old list that is not the user's own ordinary file is left as it is.
const char* WriteList(const char* name, const char* path, const char* hex) {
  HostFile* old = nullptr;
  const HostOwnFile kind = HostOpenOwnFile(name, old);
  if (kind == HostOwnFile::NotOwn) return "the list of allowed files belongs to another user";
  if (kind != HostOwnFile::Opened && kind != HostOwnFile::Missing) return TroubleText(kind);
  char written[HostNameSize];
  HostFile* file = HostCreateTemporary(name, written);
  if (file == nullptr) {
    if (old != nullptr) HostCloseFile(old);
    return FailureText();
  }
  Rewrite rewrite{file, path, HostSetMode(file, 0600) == 0};
  if (old != nullptr) {
    rewrite.Written = ForEachEntry(old, Keep, &rewrite) == 0 && rewrite.Written;
    HostCloseFile(old);
  }
  const char* const pieces[] = {hex, " ", path, "\n"};
  for (const char* piece : pieces) {
    const std::size_t length = std::strlen(piece);
    rewrite.Written = rewrite.Written && HostWriteFile(file, piece, length) == length;
  }
  const bool whole = rewrite.Written && HostSyncFile(file) == 0;
  const bool closed = HostCloseFile(file) == 0;
  if (whole && closed && HostRename(written, name) == 0 && HostSyncDirectoryOf(name) == 0) return nullptr;
  const char* reason = FailureText();
  HostUnlink(written);
  return reason;
}

}  // namespace

int AllowStartupFile() {
  char path[HostNameSize];
  if (!StartupFilePath(path)) return Refuse(StartupFileName, FailureText());
  if (std::strchr(path, '\n') != nullptr) return Refuse(path, "its name holds a line end");
  HostFile* file = nullptr;
  const HostOwnFile kind = HostOpenOrdinaryFile(StartupFileName, file);
  if (kind != HostOwnFile::Opened) return Refuse(path, TroubleText(kind));
  Sha256 hash;
  std::size_t inserted = 0;
  const int read = ReadWhole(file, hash, false, inserted);
  HostCloseFile(file);
  if (read != 0) return Refuse(path, FailureText());
  char hex[Sha256::HexSize + 1];
  hash.FinishHex(hex);
  char directory[HostNameSize];
  char name[HostNameSize];
  if (!StateDirectory(directory) || !ListName(name)) return Refuse(path, "no state directory: HOME is not set");
  if (HostMakePrivateDirectories(directory) != 0) return Refuse(path, FailureText());
  const char* failure = WriteList(name, path, hex);
  if (failure != nullptr) return Refuse(path, failure);
  const char* const pieces[] = {"Allowed \"", path, "\" as it is now\n"};
  for (const char* piece : pieces) Say(piece);
  return HostFlush() ? 0 : 1;
}
