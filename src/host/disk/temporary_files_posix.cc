// The files an ending removes: the temporaries of replacements and the
// forms being edited.
#include <unistd.h>

#include <string_view>

#include "host/disk/temporary_slots.h"
#include "host/endings.h"

namespace routepik {
namespace {

// Zero until used: no page of it is touched at start.
constinit TemporarySlots<char> temporary_slots;

void RemoveTemporaryFiles() {
  temporary_slots.RemoveArmed([](const char* path) { unlink(path); });
}

}  // namespace

int RegisterTemporaryFile(std::string_view path) {
  InstallEndingTable();
  SetEndingHook(EndingStep::kRemoveFiles, RemoveTemporaryFiles);
  if (path.find('\0') != std::string_view::npos) return -1;
  return temporary_slots.Claim(path.data(), path.size());
}

void ForgetTemporaryFile(int slot) { temporary_slots.Free(slot); }

}  // namespace routepik
