// The test switch for file calls: since permissions do not stop a privileged
// process, every failure path of the file layer is reached by telling the
// host which call of which kind fails, and with which error. A second switch
// writes the number of calls of each kind to a file at exit, so that a test
// can make each of them fail in turn. In place of an error an entry may say
// KILL: the process then kills itself with SIGKILL just before that call, so
// that a test can stop a save at every step of it.
#include "host/platform.h"

#include "host/host_internal.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int MaxFailures = 16;
constexpr int KillProcess = -1;  // the "error" of an entry that kills the process

struct Failure {
  FileCall Kind;
  long Call;  // the n-th call of the kind, counted from 1
  int Error;
};

Failure Failures[MaxFailures];
int FailureCount = 0;
long CallsMade[static_cast<int>(FileCall::Count)] = {};

struct Named {
  const char* Name;
  int Value;
};

constexpr const char* KindNames[] = {"open",  "read", "write",  "close",  "fsync", "mkstemp", "chmod",
                                     "chown", "link", "rename", "unlink", "stat",  "glob",    "access"};
static_assert(sizeof KindNames / sizeof KindNames[0] == static_cast<int>(FileCall::Count));

// clang-format off
constexpr Named ErrorNames[] = {
    {"EACCES", EACCES}, {"EBADF", EBADF},   {"EDQUOT", EDQUOT}, {"EEXIST", EEXIST}, {"EFBIG", EFBIG},
    {"EINTR", EINTR},   {"EINVAL", EINVAL}, {"EIO", EIO},       {"EISDIR", EISDIR}, {"EMLINK", EMLINK},
    {"ENAMETOOLONG", ENAMETOOLONG},         {"ENOENT", ENOENT}, {"ENOMEM", ENOMEM}, {"ENOSPC", ENOSPC},
    {"ENOTDIR", ENOTDIR},                   {"EPERM", EPERM},   {"EROFS", EROFS},   {"EXDEV", EXDEV},
};
// clang-format on

// The length of the piece of `text` up to `stop` or the end.
std::size_t PieceLength(const char* text, char stop) {
  const char* end = std::strchr(text, stop);
  return end ? static_cast<std::size_t>(end - text) : std::strlen(text);
}

bool Matches(const char* text, std::size_t length, const char* name) {
  return std::strlen(name) == length && std::strncmp(text, name, length) == 0;
}

int KindOf(const char* text, std::size_t length) {
  for (int k = 0; k < static_cast<int>(FileCall::Count); ++k) {
    if (Matches(text, length, KindNames[k])) return k;
  }
  return -1;
}

int ErrorOf(const char* text, std::size_t length) {
  if (Matches(text, length, "KILL")) return KillProcess;
  for (const Named& e : ErrorNames) {
    if (Matches(text, length, e.Name)) return e.Value;
  }
  return static_cast<int>(std::strtol(text, nullptr, 10));
}

// Reads one kind:n:error entry; a malformed entry is ignored.
void ReadEntry(const char* entry, std::size_t length) {
  const std::size_t kindLength = PieceLength(entry, ':');
  if (kindLength >= length || FailureCount == MaxFailures) return;
  const int kind = KindOf(entry, kindLength);
  char* rest = nullptr;
  const long call = std::strtol(entry + kindLength + 1, &rest, 10);
  if (kind < 0 || call <= 0 || *rest != ':') return;
  const std::size_t errorLength = length - static_cast<std::size_t>(rest + 1 - entry);
  const int error = ErrorOf(rest + 1, errorLength);
  if (error > 0 || error == KillProcess) Failures[FailureCount++] = {static_cast<FileCall>(kind), call, error};
}

const char* CountFile = nullptr;  // where the counts go at exit, when set

// One "kind count" line per kind, written with plain calls that the switch
// neither counts nor fails.
void WriteCallCounts() {
  const int descriptor = open(CountFile, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (descriptor < 0) return;
  for (int k = 0; k < static_cast<int>(FileCall::Count); ++k) {
    char line[48];
    const int length = std::snprintf(line, sizeof line, "%s %ld\n", KindNames[k], CallsMade[k]);
    if (write(descriptor, line, static_cast<std::size_t>(length)) != length) break;
  }
  close(descriptor);
}

}  // namespace

void ReadFileCallSwitch() {
  CountFile = std::getenv("VINKX_COUNT_FILE_CALLS");
  if (CountFile != nullptr && *CountFile != '\0') std::atexit(WriteCallCounts);
  const char* text = std::getenv("VINKX_FAIL_FILE_CALL");
  while (text != nullptr && *text != '\0') {
    const std::size_t length = PieceLength(text, ',');
    ReadEntry(text, length);
    text += length + (text[length] == ',' ? 1 : 0);
  }
}

bool FileCallFails(FileCall kind) {
  const long call = ++CallsMade[static_cast<int>(kind)];
  for (int i = 0; i < FailureCount; ++i) {
    if (Failures[i].Kind == kind && Failures[i].Call == call) {
      if (Failures[i].Error == KillProcess) kill(getpid(), SIGKILL);
      errno = Failures[i].Error;
      return true;
    }
  }
  return false;
}
