// The environment of Windows: names found whatever their case, values in
// UTF-16 converted at this edge. What is set here reaches the programs
// that CreateProcessW starts.
#include <windows.h>
// The file system's RemoveDirectory, not the Win32 macro of that name.
#undef RemoveDirectory

#include "base/utf16.h"
#include "host/environment.h"

namespace routepik {

std::optional<std::string> GetEnvironment(std::string_view name) {
  const std::optional<std::wstring> key = WideOfUtf8(name);
  if (!key || key->empty()) return std::nullopt;
  std::wstring value(256, L'\0');
  while (true) {
    SetLastError(ERROR_SUCCESS);
    const DWORD n = GetEnvironmentVariableW(key->c_str(), value.data(),
                                            static_cast<DWORD>(value.size()));
    if (n == 0) {
      if (GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
      return std::string();
    }
    if (n < value.size()) {
      value.resize(n);
      return Utf8OfWide(value);
    }
    value.resize(n);
  }
}

void SetEnvironment(std::string_view name,
                    const std::optional<std::string>& value) {
  const std::optional<std::wstring> key = WideOfUtf8(name);
  if (!key || key->empty()) return;
  if (!value) {
    SetEnvironmentVariableW(key->c_str(), nullptr);
    return;
  }
  const std::optional<std::wstring> wide = WideOfUtf8(*value);
  if (wide) SetEnvironmentVariableW(key->c_str(), wide->c_str());
}

}  // namespace routepik
