// Heap blocks for the editor's texts and work areas, and the two test
// switches: one makes a chosen allocation or resize fail, the other lowers the
// length that no text may pass. A request for 0 bytes still gets a block of
// its own, so success never looks like failure. A large block has its pages
// made present in one call, since a page that is filled one fault at a time
// costs more than the copy that fills it.
#include "host/platform.h"

#include "host/host.h"
#include "host/host_internal.h"

#include <cstdint>
#include <cstdlib>
#include <sys/mman.h>
#ifdef MADV_POPULATE_WRITE
#include <malloc.h>
#endif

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

// The bytes a block already holds, where the system tells it.
std::size_t UsableSize(void* block) {
#ifdef MADV_POPULATE_WRITE
  return block != nullptr ? malloc_usable_size(block) : 0;
#else
  static_cast<void>(block);
  return 0;
#endif
}

// Makes the pages of block[from..to) present; where the system does not
// offer that, or refuses, only the speed changes.
void* Prefaulted(void* block, std::size_t from, std::size_t to) {
#ifdef MADV_POPULATE_WRITE
  constexpr std::uintptr_t Page = 4096;
  constexpr std::size_t Large = 8u << 20;
  if (block != nullptr && to > from && to - from >= Large) {
    const auto base = reinterpret_cast<std::uintptr_t>(block);
    const auto start = (base + from + Page - 1) & ~(Page - 1);
    const auto end = (base + to) & ~(Page - 1);
    madvise(reinterpret_cast<void*>(start), end - start, MADV_POPULATE_WRITE);
  }
#endif
  return block;
}

}  // namespace

void* AllocateBlock(std::size_t size) {
  return ThisCallFails() ? nullptr : Prefaulted(std::malloc(AtLeastOne(size)), 0, size);
}

// Only the part that the resize adds is made present.
void* ResizeBlock(void* block, std::size_t size) {
  if (ThisCallFails()) return nullptr;
  const std::size_t before = UsableSize(block);
  return Prefaulted(std::realloc(block, AtLeastOne(size)), before, size);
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
