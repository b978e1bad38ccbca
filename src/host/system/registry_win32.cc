// The machine's registry, read and written through the wide calls; names
// and values are converted at this edge. Only the 64-bit view's classes
// are meant: the program is built for the machine's own word size.
#include <windows.h>
// The file system's RemoveDirectory, not the Win32 macro of that name.
#undef RemoveDirectory

#include "base/utf16.h"
#include "host/registry.h"
#include "host/system_error.h"

namespace routepik {
namespace {

HKEY RootKey(RegistryRoot root) {
  return root == RegistryRoot::kCurrentUser ? HKEY_CURRENT_USER
                                            : HKEY_LOCAL_MACHINE;
}

// An open key, closed when it goes.
class OpenKey {
 public:
  OpenKey(RegistryRoot root, const std::string& key, REGSAM access) {
    const std::optional<std::wstring> wide = WideOfUtf8(key);
    if (!wide || RegOpenKeyExW(RootKey(root), wide->c_str(), 0, access,
                               &key_) != ERROR_SUCCESS) {
      key_ = nullptr;
    }
  }
  ~OpenKey() {
    if (key_ != nullptr) RegCloseKey(key_);
  }
  OpenKey(const OpenKey&) = delete;
  OpenKey& operator=(const OpenKey&) = delete;
  HKEY get() const { return key_; }

 private:
  HKEY key_ = nullptr;
};

class MachineRegistry : public Registry {
 public:
  bool HasRegistry() const override { return true; }

  bool KeyExists(RegistryRoot root, const std::string& key) override {
    return OpenKey(root, key, KEY_READ).get() != nullptr;
  }

  std::optional<std::string> Value(RegistryRoot root, const std::string& key,
                                   const std::string& name) override {
    OpenKey open(root, key, KEY_READ);
    const std::optional<std::wstring> wide_name = WideOfUtf8(name);
    if (open.get() == nullptr || !wide_name) return std::nullopt;
    DWORD type = 0;
    DWORD bytes = 0;
    if (RegQueryValueExW(open.get(), wide_name->c_str(), nullptr, &type,
                         nullptr, &bytes) != ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ)) {
      return std::nullopt;
    }
    std::wstring value(bytes / sizeof(wchar_t) + 1, L'\0');
    bytes = static_cast<DWORD>(value.size() * sizeof(wchar_t));
    if (RegQueryValueExW(open.get(), wide_name->c_str(), nullptr, &type,
                         reinterpret_cast<BYTE*>(value.data()),
                         &bytes) != ERROR_SUCCESS) {
      return std::nullopt;
    }
    value.resize(bytes / sizeof(wchar_t));
    while (!value.empty() && value.back() == L'\0') value.pop_back();
    return Utf8OfWide(value);
  }

  std::vector<std::string> ValueNames(RegistryRoot root,
                                      const std::string& key) override {
    std::vector<std::string> names;
    OpenKey open(root, key, KEY_READ);
    if (open.get() == nullptr) return names;
    for (DWORD i = 0;; ++i) {
      wchar_t name[16384];
      DWORD length = sizeof name / sizeof name[0];
      if (RegEnumValueW(open.get(), i, name, &length, nullptr, nullptr, nullptr,
                        nullptr) != ERROR_SUCCESS) {
        break;
      }
      names.push_back(Utf8OfWide(std::wstring(name, length)));
    }
    return names;
  }

  std::vector<std::string> SubKeys(RegistryRoot root,
                                   const std::string& key) override {
    std::vector<std::string> names;
    OpenKey open(root, key, KEY_READ);
    if (open.get() == nullptr) return names;
    for (DWORD i = 0;; ++i) {
      wchar_t name[256];
      DWORD length = sizeof name / sizeof name[0];
      if (RegEnumKeyExW(open.get(), i, name, &length, nullptr, nullptr, nullptr,
                        nullptr) != ERROR_SUCCESS) {
        break;
      }
      names.push_back(Utf8OfWide(std::wstring(name, length)));
    }
    return names;
  }

  int SetValue(RegistryRoot root, const std::string& key,
               const std::string& name, const std::string& value) override {
    const std::optional<std::wstring> wide_key = WideOfUtf8(key);
    const std::optional<std::wstring> wide_name = WideOfUtf8(name);
    const std::optional<std::wstring> wide_value = WideOfUtf8(value);
    if (!wide_key || !wide_name || !wide_value) {
      return HostErrorResult(HostError::kBadName);
    }
    HKEY made = nullptr;
    LONG rc = RegCreateKeyExW(RootKey(root), wide_key->c_str(), 0, nullptr, 0,
                              KEY_WRITE, nullptr, &made, nullptr);
    if (rc != ERROR_SUCCESS) return ResultOfSystemError(static_cast<int>(rc));
    rc = RegSetValueExW(
        made, wide_name->c_str(), 0, REG_SZ,
        reinterpret_cast<const BYTE*>(wide_value->c_str()),
        static_cast<DWORD>((wide_value->size() + 1) * sizeof(wchar_t)));
    RegCloseKey(made);
    return rc == ERROR_SUCCESS ? 0 : ResultOfSystemError(static_cast<int>(rc));
  }

  int DeleteKey(RegistryRoot root, const std::string& key) override {
    const std::optional<std::wstring> wide = WideOfUtf8(key);
    if (!wide) return HostErrorResult(HostError::kBadName);
    const LONG rc = RegDeleteKeyW(RootKey(root), wide->c_str());
    if (rc == ERROR_SUCCESS || rc == ERROR_FILE_NOT_FOUND) return 0;
    return ResultOfSystemError(static_cast<int>(rc));
  }
};

}  // namespace

Registry& PlatformRegistry() {
  static MachineRegistry machine;
  return machine;
}

}  // namespace routepik
