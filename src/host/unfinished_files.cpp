// The names of the output files not finished yet, kept where a signal handler
// can reach them: a signal that ends the process deletes them, as the exit
// path discards unfinished output. Only unlink runs in the handler; a name is
// complete before its slot is marked held.
#include "host/platform.h"

#include "host/host.h"
#include "host/host_internal.h"

#include <atomic>
#include <csignal>
#include <cstring>
#include <unistd.h>

namespace {

struct UnfinishedFiles {
  char names[HostUnfinishedFileCount][HostNameSize];         // terminated
  volatile std::sig_atomic_t held[HostUnfinishedFileCount];  // 1 while names[k] is to be deleted
};

UnfinishedFiles Unfinished = {};

bool IsSlot(int slot) { return slot >= 0 && slot < HostUnfinishedFileCount; }

}  // namespace

void HostMarkUnfinished(int slot, const char* name) {
  if (!IsSlot(slot)) return;
  Unfinished.held[slot] = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  const std::size_t length = strnlen(name, HostNameSize - 1);
  std::memcpy(Unfinished.names[slot], name, length);
  Unfinished.names[slot][length] = '\0';
  std::atomic_signal_fence(std::memory_order_seq_cst);
  Unfinished.held[slot] = 1;
}

void HostMarkFinished(int slot) {
  if (IsSlot(slot)) Unfinished.held[slot] = 0;
}

void DeleteUnfinishedFiles() {
  for (int slot = 0; slot < HostUnfinishedFileCount; ++slot) {
    if (Unfinished.held[slot]) unlink(Unfinished.names[slot]);
  }
}
