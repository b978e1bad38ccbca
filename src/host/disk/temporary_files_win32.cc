// The files an ending removes: the temporaries of replacements and the
// forms being edited. An ending on Windows runs on a thread of its own (the
// console's control handler), so the path is kept in the form DeleteFileW
// takes, ready before the file exists.
#include <windows.h>
// The file system's RemoveDirectory, not the Win32 macro of that name.
#undef RemoveDirectory

#include <atomic>
#include <cstring>
#include <optional>
#include <string>

#include "base/utf16.h"
#include "host/endings.h"

namespace routepik {
namespace {

enum SlotState : int { kFree, kFilling, kArmed };
struct TemporarySlot {
  std::atomic<int> state{kFree};
  wchar_t path[kTemporaryPathMax];
};
TemporarySlot temporary_slots[kTemporaryFileSlots];

void RemoveTemporaryFiles() {
  for (TemporarySlot& slot : temporary_slots) {
    if (slot.state.load() == kArmed) DeleteFileW(slot.path);
  }
}

}  // namespace

int RegisterTemporaryFile(std::string_view path) {
  InstallEndingTable();
  SetEndingHook(EndingStep::kRemoveFiles, RemoveTemporaryFiles);
  const std::optional<std::wstring> wide = WideOfUtf8(path);
  if (!wide || wide->size() >= kTemporaryPathMax) return -1;
  for (int i = 0; i < kTemporaryFileSlots; ++i) {
    TemporarySlot& slot = temporary_slots[i];
    int expected = kFree;
    if (!slot.state.compare_exchange_strong(expected, kFilling)) continue;
    std::memcpy(slot.path, wide->c_str(), (wide->size() + 1) * sizeof(wchar_t));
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
