// The table of the files an ending removes, in the platform's own form of
// a path (char on POSIX, wchar_t for DeleteFileW), ready before the file
// exists. An ending reads it from a signal handler or the console's
// control thread, so it takes no lock and no allocation: a slot is
// claimed (filling) before its path is copied and armed after, so the
// ending only reads whole paths.
#ifndef ROUTEPIK_HOST_DISK_TEMPORARY_SLOTS_H_
#define ROUTEPIK_HOST_DISK_TEMPORARY_SLOTS_H_

#include <atomic>
#include <cstddef>
#include <cstring>

#include "host/endings.h"

namespace routepik {

template <typename Char>
class TemporarySlots {
 public:
  // The slot now holding path (size characters, without its end), or -1
  // when it is too long or every slot is taken.
  int Claim(const Char* path, size_t size) {
    if (size >= kTemporaryPathMax) return -1;
    for (int i = 0; i < kTemporaryFileSlots; ++i) {
      Slot& slot = slots_[i];
      int expected = kFree;
      if (!slot.state.compare_exchange_strong(expected, kFilling)) continue;
      std::memcpy(slot.path, path, size * sizeof(Char));
      slot.path[size] = Char{};
      slot.state.store(kArmed);
      return i;
    }
    return -1;
  }

  void Free(int slot) {
    if (slot < 0 || slot >= kTemporaryFileSlots) return;
    slots_[slot].state.store(kFree);
  }

  // remove(path) for every armed slot.
  template <typename Remove>
  void RemoveArmed(Remove remove) {
    for (Slot& slot : slots_) {
      if (slot.state.load() == kArmed) remove(slot.path);
    }
  }

 private:
  enum State : int { kFree, kFilling, kArmed };
  struct Slot {
    std::atomic<int> state{kFree};
    Char path[kTemporaryPathMax]{};
  };
  static_assert(std::atomic<int>::is_always_lock_free);
  Slot slots_[kTemporaryFileSlots];
};

}  // namespace routepik

#endif  // ROUTEPIK_HOST_DISK_TEMPORARY_SLOTS_H_
