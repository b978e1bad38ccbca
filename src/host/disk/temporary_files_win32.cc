// The files an ending removes: the temporaries of replacements and the
// forms being edited. An ending on Windows runs on a thread of its own (the
// console's control handler), so the path is kept in the form DeleteFileW
// takes, ready before the file exists.
#include <windows.h>
// The file system's RemoveDirectory, not the Win32 macro of that name.
#undef RemoveDirectory

#include <optional>
#include <string>
#include <string_view>

#include "base/utf16.h"
#include "host/disk/temporary_slots.h"
#include "host/endings.h"

namespace routepik {
namespace {

// Zero until used: no page of it is touched at start.
constinit TemporarySlots<wchar_t> temporary_slots;

void RemoveTemporaryFiles() {
  temporary_slots.RemoveArmed([](const wchar_t* path) { DeleteFileW(path); });
}

}  // namespace

int RegisterTemporaryFile(std::string_view path) {
  InstallEndingTable();
  SetEndingHook(EndingStep::kRemoveFiles, RemoveTemporaryFiles);
  const std::optional<std::wstring> wide = WideOfUtf8(path);
  if (!wide) return -1;
  return temporary_slots.Claim(wide->c_str(), wide->size());
}

void ForgetTemporaryFile(int slot) { temporary_slots.Free(slot); }

}  // namespace routepik
