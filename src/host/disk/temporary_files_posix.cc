// The files an ending removes: the temporaries of replacements and the
// forms being edited.
#include <unistd.h>

#include <atomic>
#include <cstring>

#include "host/endings.h"

namespace routepik {
namespace {

// A slot is claimed (kFilling) before its path is copied and armed after,
// so the ending only reads whole paths.
enum SlotState : int { kFree, kFilling, kArmed };
struct TemporarySlot {
  std::atomic<int> state{kFree};
  char path[kTemporaryPathMax];
};
TemporarySlot temporary_slots[kTemporaryFileSlots];
static_assert(std::atomic<int>::is_always_lock_free);

void RemoveTemporaryFiles() {
  for (TemporarySlot& slot : temporary_slots) {
    if (slot.state.load() == kArmed) unlink(slot.path);
  }
}

}  // namespace

int RegisterTemporaryFile(std::string_view path) {
  InstallEndingTable();
  SetEndingHook(EndingStep::kRemoveFiles, RemoveTemporaryFiles);
  if (path.size() >= kTemporaryPathMax ||
      path.find('\0') != std::string_view::npos) {
    return -1;
  }
  for (int i = 0; i < kTemporaryFileSlots; ++i) {
    TemporarySlot& slot = temporary_slots[i];
    int expected = kFree;
    if (!slot.state.compare_exchange_strong(expected, kFilling)) continue;
    std::memcpy(slot.path, path.data(), path.size());
    slot.path[path.size()] = '\0';
    slot.state.store(kArmed);
    return i;
  }
  return -1;
}

void ForgetTemporaryFile(int slot) {
  if (slot < 0 || slot >= kTemporaryFileSlots) return;
  temporary_slots[slot].state.store(kFree);
}

}  // namespace routepik
