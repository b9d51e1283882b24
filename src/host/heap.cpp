// Heap blocks for the editor's texts and work areas, and the two test
// switches: one makes a chosen allocation or resize fail, the other lowers the
// length that no text may pass. A request for 0 bytes still gets a block of
// its own, so success never looks like failure.
#include "host/platform.h"

#include "host/host.h"
#include "host/host_internal.h"

#include <cstdlib>

std::size_t HostTextLimit = 0;

namespace {

long CallsBeforeFailure = 0;  // the failing call is this many calls away; 0: none fails

bool ThisCallFails() {
  if (CallsBeforeFailure == 0) {
    return false;
  }
  CallsBeforeFailure -= 1;
  return CallsBeforeFailure == 0;
}

std::size_t AtLeastOne(std::size_t size) { return size > 0 ? size : 1; }

}  // namespace

void* AllocateBlock(std::size_t size) {
  return ThisCallFails() ? nullptr : std::malloc(AtLeastOne(size));
}

void* ResizeBlock(void* block, std::size_t size) {
  return ThisCallFails() ? nullptr : std::realloc(block, AtLeastOne(size));
}

void FreeBlock(void* block) { std::free(block); }

void HostFailAllocationAfter(long n) { CallsBeforeFailure = n > 0 ? n : 0; }

void ReadAllocationSwitch() {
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
