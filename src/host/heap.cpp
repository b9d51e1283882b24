// Heap blocks for the editor's texts and work areas, and the test switches:
// one makes a chosen allocation or resize fail, one counts them all and writes
// the count to a file at exit (so that a test can fail each in turn), and one
// lowers the length that no text may pass. A request for 0 bytes still gets a
// block of its own, so success never looks like failure.
#include "host/platform.h"

#include "host/host.h"
#include "host/host_internal.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

std::size_t HostTextLimit = 0;

namespace {

long CallsBeforeFailure = 0;      // the failing call is this many calls away; 0: none fails
long CallsMade = 0;               // allocations and resizes since start-up
const char* CountFile = nullptr;  // where the count goes at exit, when set

bool ThisCallFails() {
  CallsMade += 1;
  if (CallsBeforeFailure == 0) {
    return false;
  }
  CallsBeforeFailure -= 1;
  return CallsBeforeFailure == 0;
}

std::size_t AtLeastOne(std::size_t size) { return size > 0 ? size : 1; }

}  // namespace

void* AllocateBlock(std::size_t size) { return ThisCallFails() ? nullptr : std::malloc(AtLeastOne(size)); }

void* ResizeBlock(void* block, std::size_t size) {
  return ThisCallFails() ? nullptr : std::realloc(block, AtLeastOne(size));
}

void FreeBlock(void* block) { std::free(block); }

void HostFailAllocationAfter(long n) { CallsBeforeFailure = n > 0 ? n : 0; }

namespace {

// Written with plain calls, outside the file-call switch, so that counting
// changes nothing the editor does.
void WriteCallCount() {
  char text[32];
  const int length = std::snprintf(text, sizeof text, "%ld\n", CallsMade);
  const int descriptor = open(CountFile, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (descriptor < 0) return;
  if (write(descriptor, text, static_cast<std::size_t>(length)) != length)
    std::fputs("allocation count cut short\n", stderr);
  close(descriptor);
}

}  // namespace

void ReadAllocationSwitch() {
  CountFile = std::getenv("VINKX_COUNT_ALLOCATIONS");
  if (CountFile != nullptr && *CountFile != '\0') std::atexit(WriteCallCount);
  const char* text = std::getenv("VINKX_FAIL_ALLOCATION");
  if (text != nullptr) {
    HostFailAllocationAfter(std::strtol(text, nullptr, 10));
  }
  const char* limit = std::getenv("VINKX_TEXT_LIMIT");
  if (limit != nullptr) {
    const long long n = std::strtoll(limit, nullptr, 10);
    HostTextLimit = n > 0 ? static_cast<std::size_t>(n) : 0;
  }
}
