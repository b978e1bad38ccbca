// What tests do to host files on Windows: the read-only attribute stands
// for the permission bits, LockFileEx's lock for the file's lock.
#include <windows.h>
// The file system's RemoveDirectory, not the Win32 macro of that name.
#undef RemoveDirectory

#include <optional>

#include "base/utf16.h"
#include "testing/host_files.h"

namespace routepik {
namespace {

// The byte past any data that the file system's TryLock locks.
constexpr DWORD kLockOffsetHigh = 0x7FFFFFFF;

bool LockFile(HANDLE h) {
  OVERLAPPED where = {};
  where.OffsetHigh = kLockOffsetHigh;
  return LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0,
                    1, 0, &where) != 0;
}

HANDLE OpenShared(const std::string& path, DWORD disposition) {
  const std::optional<std::wstring> wide = WideOfUtf8(path);
  if (!wide) return INVALID_HANDLE_VALUE;
  return CreateFileW(wide->c_str(), GENERIC_READ | GENERIC_WRITE,
                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                     nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

bool SetFilePermissions(const std::string& path, FilePermissions permissions) {
  const std::optional<std::wstring> wide = WideOfUtf8(path);
  if (!wide) return false;
  DWORD attributes = GetFileAttributesW(wide->c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return false;
  if ((permissions & 0200) != 0) {
    attributes &= ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY);
  } else {
    attributes |= FILE_ATTRIBUTE_READONLY;
  }
  if (attributes == 0) attributes = FILE_ATTRIBUTE_NORMAL;
  return SetFileAttributesW(wide->c_str(), attributes) != 0;
}

std::optional<FilePermissions> FilePermissionsOf(const std::string& path) {
  const std::optional<std::wstring> wide = WideOfUtf8(path);
  if (!wide) return std::nullopt;
  const DWORD attributes = GetFileAttributesW(wide->c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return std::nullopt;
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return 0777;
  FilePermissions permissions =
      (attributes & FILE_ATTRIBUTE_READONLY) != 0 ? 0444 : 0666;
  // What the system starts by its name runs, as the file system says.
  std::string ext = path.size() >= 4 ? path.substr(path.size() - 4) : "";
  for (char& c : ext) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  if (ext == ".EXE" || ext == ".COM" || ext == ".BAT" || ext == ".CMD") {
    permissions |= 0111;
  }
  return permissions;
}

// Owners are no part of what the project's file system tells on Windows.
bool GiveFileToUser(const std::string&, uint32_t) { return false; }

// Windows has no named pipes in the file system.
bool MakeNamedPipe(const std::string&) { return false; }

bool FileLockIsFree(const std::string& path) {
  const HANDLE h = OpenShared(path, OPEN_EXISTING);
  if (h == INVALID_HANDLE_VALUE) return false;
  const bool free = LockFile(h);
  CloseHandle(h);
  return free;
}

FileLockHolder::FileLockHolder(const std::string& path) {
  const HANDLE h = OpenShared(path, OPEN_ALWAYS);
  if (h == INVALID_HANDLE_VALUE) return;
  if (!LockFile(h)) {
    CloseHandle(h);
    return;
  }
  fd_ = static_cast<int>(reinterpret_cast<intptr_t>(h));
}

void FileLockHolder::Release() {
  if (fd_ >= 0) CloseHandle(reinterpret_cast<HANDLE>(intptr_t{fd_}));
  fd_ = -1;
}

// Windows has no limit of a process's file size.
bool SetFileSizeLimit(int64_t) { return false; }

std::string MakeTemporaryDirectory(std::string_view prefix) {
  wchar_t dir[MAX_PATH + 1];
  const DWORD n = GetTempPathW(MAX_PATH + 1, dir);
  if (n == 0 || n > MAX_PATH) return "";
  const std::string base = Utf8OfWide(std::wstring_view(dir, n));
  for (unsigned attempt = 0; attempt < 1000; ++attempt) {
    const std::string candidate = base + std::string(prefix) + "-" +
                                  std::to_string(GetCurrentProcessId()) + "-" +
                                  std::to_string(GetTickCount() + attempt);
    const std::optional<std::wstring> wide = WideOfUtf8(candidate);
    if (!wide) return "";
    if (CreateDirectoryW(wide->c_str(), nullptr)) return candidate;
    if (GetLastError() != ERROR_ALREADY_EXISTS) return "";
  }
  return "";
}

}  // namespace routepik
