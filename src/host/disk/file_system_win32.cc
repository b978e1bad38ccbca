#include "host/disk/file_system_win32.h"

#include <windows.h>
// The file system's RemoveDirectory, not the Win32 macro of that name.
#undef RemoveDirectory

#include <cstdint>
#include <string>

#include "base/host_error.h"
#include "base/utf16.h"
#include "host/dos_directory.h"
#include "host/host.h"
#include "host/host_path.h"
#include "host/system_error.h"

namespace routepik {
namespace {

int LastError() {
  return ResultOfSystemError(static_cast<int>(GetLastError()));
}

int BadName() { return HostErrorResult(HostError::kBadName); }

HANDLE HandleOf(int fd) {
  switch (fd) {
    case kStandardInput:
      return GetStdHandle(STD_INPUT_HANDLE);
    case kStandardOutput:
      return GetStdHandle(STD_OUTPUT_HANDLE);
    case kStandardError:
      return GetStdHandle(STD_ERROR_HANDLE);
    default:
      return fd > kStandardError ? reinterpret_cast<HANDLE>(intptr_t{fd})
                                 : INVALID_HANDLE_VALUE;
  }
}

int NumberOf(HANDLE handle) {
  return static_cast<int>(reinterpret_cast<intptr_t>(handle));
}

struct ModeAccess {
  OpenMode mode;
  DWORD access;
  DWORD disposition;
};
// kCreateOrTruncate empties the file after opening it: CREATE_ALWAYS would
// refuse a file whose hidden or system attribute the call does not name.
constexpr ModeAccess kModeAccess[] = {
    {OpenMode::kRead, GENERIC_READ, OPEN_EXISTING},
    {OpenMode::kReadWrite, GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING},
    {OpenMode::kWriteExisting, GENERIC_WRITE, OPEN_EXISTING},
    {OpenMode::kCreateNew, GENERIC_WRITE, CREATE_NEW},
    {OpenMode::kCreateOrTruncate, GENERIC_WRITE, OPEN_ALWAYS},
    {OpenMode::kCreateOrAppend,
     FILE_APPEND_DATA | FILE_READ_ATTRIBUTES | SYNCHRONIZE, OPEN_ALWAYS},
    {OpenMode::kLockFile, GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS},
};

constexpr DWORD kShareAll =
    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

bool MayCreate(OpenMode mode) {
  return mode != OpenMode::kRead && mode != OpenMode::kReadWrite &&
         mode != OpenMode::kWriteExisting;
}

// The extensions of what Windows starts by its name.
bool HasProgramExtension(const std::string& path) {
  const std::string base = HostBaseNameOf(path);
  const size_t dot = base.rfind('.');
  if (dot == std::string::npos) return false;
  std::string ext = base.substr(dot);
  for (char& c : ext) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return ext == ".EXE" || ext == ".COM" || ext == ".BAT" || ext == ".CMD";
}

int64_t NanosecondsOf(const FILETIME& time) {
  const uint64_t ticks =
      (uint64_t{time.dwHighDateTime} << 32) | uint64_t{time.dwLowDateTime};
  // 100 ns since 1601; the Unix epoch keeps the figures comparable.
  constexpr uint64_t kUnixEpochTicks = 116444736000000000ULL;
  return static_cast<int64_t>(ticks - kUnixEpochTicks) * 100;
}

// Moves a file over another; a viewer that holds the old one open without
// sharing its deletion gives a sharing violation (or, on older systems,
// access denied) for a moment.
bool MoveReplacing(const std::wstring& from, const std::wstring& to) {
  constexpr int kTries = 40;
  constexpr DWORD kPauseMs = 25;
  for (int attempt = 0;; ++attempt) {
    if (MoveFileExW(from.c_str(), to.c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED)) {
      return true;
    }
    const DWORD err = GetLastError();
    if (attempt + 1 >= kTries ||
        (err != ERROR_SHARING_VIOLATION && err != ERROR_ACCESS_DENIED &&
         err != ERROR_LOCK_VIOLATION)) {
      SetLastError(err);
      return false;
    }
    // A read-only target stays refused: waiting would not change it.
    const DWORD attributes = GetFileAttributesW(to.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
      SetLastError(err);
      return false;
    }
    Sleep(kPauseMs);
  }
}

}  // namespace

FileSystem& CurrentFileSystem() { return CurrentHost().file_system(); }

int Win32FileSystem::ListDirectory(const std::string& dir,
                                   std::vector<std::string>* names) {
  names->clear();
  const auto pattern = WideOfUtf8(JoinHostPath(dir, "*"));
  if (!pattern) return BadName();
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileExW(pattern->c_str(), FindExInfoBasic, &data,
                                 FindExSearchNameMatch, nullptr, 0);
  if (find == INVALID_HANDLE_VALUE) {
    const DWORD err = GetLastError();
    // An empty drive root lists nothing at all, not even "." and "..".
    if (err == ERROR_FILE_NOT_FOUND) return 0;
    return ResultOfSystemError(static_cast<int>(err));
  }
  do {
    const std::wstring_view name(data.cFileName);
    if (name == L"." || name == L"..") continue;
    // A dot name is hidden by its name already (the DOS view leaves it
    // out), and stays listed for what looks for its own such files.
    std::string utf8 = Utf8OfWide(name);
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) != 0 &&
        !IsHiddenHostName(utf8)) {
      continue;
    }
    names->push_back(std::move(utf8));
  } while (FindNextFileW(find, &data));
  const DWORD err = GetLastError();
  FindClose(find);
  return err == ERROR_NO_MORE_FILES
             ? 0
             : ResultOfSystemError(static_cast<int>(err));
}

int Win32FileSystem::Stat(const std::string& path, HostStat* st) {
  *st = HostStat();
  const auto wide = WideOfUtf8(path);
  if (!wide) return BadName();
  WIN32_FILE_ATTRIBUTE_DATA attributes;
  if (!GetFileAttributesExW(wide->c_str(), GetFileExInfoStandard,
                            &attributes)) {
    const DWORD err = GetLastError();
    // A missing name is an answer, not a failure of the call.
    if (err == ERROR_FILE_NOT_FOUND || err == ERROR_PATH_NOT_FOUND ||
        err == ERROR_INVALID_NAME || err == ERROR_BAD_NETPATH) {
      return 0;
    }
    // A device (NUL, CON) has no attributes of its own.
    if (err != ERROR_INVALID_PARAMETER && err != ERROR_INVALID_FUNCTION) {
      return ResultOfSystemError(static_cast<int>(err));
    }
    st->exists = true;
    st->writable = true;
    return 0;
  }
  st->exists = true;
  const DWORD attr = attributes.dwFileAttributes;
  st->directory = (attr & FILE_ATTRIBUTE_DIRECTORY) != 0;
  st->regular = !st->directory && (attr & FILE_ATTRIBUTE_DEVICE) == 0;
  st->read_only = !st->directory && (attr & FILE_ATTRIBUTE_READONLY) != 0;
  st->writable = !st->read_only;
  st->hidden = (attr & FILE_ATTRIBUTE_HIDDEN) != 0 ||
               IsHiddenHostName(HostBaseNameOf(path));
  st->executable = st->regular && HasProgramExtension(path);
  st->permissions = st->directory ? 0777 : st->read_only ? 0444 : 0666;
  if (st->executable) st->permissions |= 0111;
  st->size = static_cast<int64_t>((uint64_t{attributes.nFileSizeHigh} << 32) |
                                  attributes.nFileSizeLow);
  st->modified_nanoseconds = NanosecondsOf(attributes.ftLastWriteTime);
  // Which file it is, through a handle that may do nothing with it (links
  // followed, as a directory too).
  HANDLE h =
      CreateFileW(wide->c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h != INVALID_HANDLE_VALUE) {
    BY_HANDLE_FILE_INFORMATION info;
    if (GetFileInformationByHandle(h, &info)) {
      st->volume = info.dwVolumeSerialNumber;
      st->file_index =
          (uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
    }
    CloseHandle(h);
  }
  return 0;
}

int Win32FileSystem::Open(const std::string& path, OpenMode mode,
                          FilePermissions permissions) {
  // As on POSIX: the kept DOS views go with every call that may change a
  // directory's names.
  if (MayCreate(mode)) ForgetDosViews();
  const auto wide = WideOfUtf8(path);
  if (!wide) return BadName();
  DWORD access = GENERIC_READ;
  DWORD disposition = OPEN_EXISTING;
  for (const ModeAccess& entry : kModeAccess) {
    if (entry.mode == mode) {
      access = entry.access;
      disposition = entry.disposition;
    }
  }
  // The read-only attribute holds for every user: the system lets an
  // administrator (and wine's root) write through it.
  if (access != GENERIC_READ && mode != OpenMode::kCreateNew) {
    const DWORD attributes = GetFileAttributesW(wide->c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
        (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
      return HostErrorResult(HostError::kAccessDenied);
    }
  }
  DWORD flags = FILE_ATTRIBUTE_NORMAL;
  if (MayCreate(mode) && (permissions & 0200) == 0) {
    flags = FILE_ATTRIBUTE_READONLY;
  }
  // Not inherited: a started program gets only the streams it is handed.
  HANDLE h = CreateFileW(wide->c_str(), access, kShareAll, nullptr, disposition,
                         flags, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    const DWORD err = GetLastError();
    // A directory cannot be opened as a file.
    if (err == ERROR_ACCESS_DENIED) {
      const DWORD attributes = GetFileAttributesW(wide->c_str());
      if (attributes != INVALID_FILE_ATTRIBUTES &&
          (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return HostErrorResult(HostError::kIsADirectory);
      }
    }
    return ResultOfSystemError(static_cast<int>(err));
  }
  if (mode == OpenMode::kCreateOrTruncate && !SetEndOfFile(h)) {
    const int rc = LastError();
    CloseHandle(h);
    return rc;
  }
  return NumberOf(h);
}

int64_t Win32FileSystem::Read(int fd, void* buf, size_t n) {
  DWORD got = 0;
  const DWORD want = n > 0x40000000 ? 0x40000000 : static_cast<DWORD>(n);
  if (!ReadFile(HandleOf(fd), buf, want, &got, nullptr)) {
    const DWORD err = GetLastError();
    // The writer of a pipe has gone: the end of the data.
    if (err == ERROR_BROKEN_PIPE || err == ERROR_HANDLE_EOF) return 0;
    return ResultOfSystemError(static_cast<int>(err));
  }
  return got;
}

int64_t Win32FileSystem::Write(int fd, const void* buf, size_t n) {
  DWORD put = 0;
  const DWORD want = n > 0x40000000 ? 0x40000000 : static_cast<DWORD>(n);
  if (!WriteFile(HandleOf(fd), buf, want, &put, nullptr)) return LastError();
  return put;
}

int Win32FileSystem::Fsync(int fd) {
  if (FlushFileBuffers(HandleOf(fd))) return 0;
  const DWORD err = GetLastError();
  // Consoles and pipes cannot be flushed; that is no failure of the data.
  if (err == ERROR_INVALID_HANDLE || err == ERROR_INVALID_FUNCTION ||
      err == ERROR_NOT_SUPPORTED) {
    return 0;
  }
  return ResultOfSystemError(static_cast<int>(err));
}

int Win32FileSystem::Close(int fd) {
  // The streams stay the process's own.
  if (fd <= kStandardError) return 0;
  return CloseHandle(HandleOf(fd)) ? 0 : LastError();
}

int Win32FileSystem::Rename(const std::string& from, const std::string& to) {
  ForgetDosViews();
  const auto wide_from = WideOfUtf8(from);
  const auto wide_to = WideOfUtf8(to);
  if (!wide_from || !wide_to) return BadName();
  if (!MoveReplacing(*wide_from, *wide_to)) return LastError();
  // A dot name (a replacement's temporary) may have been given the hidden
  // attribute (wine hides dot names as their Unix hosts do); the file it
  // becomes under its own name must not keep it.
  if (IsHiddenHostName(HostBaseNameOf(from)) &&
      !IsHiddenHostName(HostBaseNameOf(to))) {
    const DWORD attributes = GetFileAttributesW(wide_to->c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & FILE_ATTRIBUTE_HIDDEN) != 0) {
      DWORD plain = attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN);
      SetFileAttributesW(wide_to->c_str(),
                         plain == 0 ? FILE_ATTRIBUTE_NORMAL : plain);
    }
  }
  return 0;
}

int Win32FileSystem::Unlink(const std::string& path) {
  ForgetDosViews();
  const auto wide = WideOfUtf8(path);
  if (!wide) return BadName();
  return DeleteFileW(wide->c_str()) ? 0 : LastError();
}

int Win32FileSystem::MakeDirectory(const std::string& path) {
  ForgetDosViews();
  const auto wide = WideOfUtf8(path);
  if (!wide) return BadName();
  return CreateDirectoryW(wide->c_str(), nullptr) ? 0 : LastError();
}

int Win32FileSystem::RemoveDirectory(const std::string& path) {
  ForgetDosViews();
  const auto wide = WideOfUtf8(path);
  if (!wide) return BadName();
  if (RemoveDirectoryW(wide->c_str())) return 0;
  // One with entries is taken, as the interface has it.
  if (GetLastError() == ERROR_DIR_NOT_EMPTY) {
    return HostErrorResult(HostError::kExists);
  }
  return LastError();
}

int Win32FileSystem::ChangeDirectory(const std::string& path) {
  ForgetDosViews();
  const auto wide = WideOfUtf8(path);
  if (!wide) return BadName();
  return SetCurrentDirectoryW(wide->c_str()) ? 0 : LastError();
}

int Win32FileSystem::CurrentDirectory(std::string* path) {
  const DWORD size = GetCurrentDirectoryW(0, nullptr);
  if (size == 0) return LastError();
  std::wstring buffer(size, L'\0');
  const DWORD n = GetCurrentDirectoryW(size, buffer.data());
  if (n == 0 || n >= size) return LastError();
  buffer.resize(n);
  *path = Utf8OfWide(buffer);
  return 0;
}

int Win32FileSystem::Chmod(const std::string& path,
                           FilePermissions permissions) {
  const auto wide = WideOfUtf8(path);
  if (!wide) return BadName();
  DWORD attributes = GetFileAttributesW(wide->c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return LastError();
  if ((permissions & 0200) != 0) {
    attributes &= ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY);
  } else {
    attributes |= FILE_ATTRIBUTE_READONLY;
  }
  if (attributes == 0) attributes = FILE_ATTRIBUTE_NORMAL;
  return SetFileAttributesW(wide->c_str(), attributes) ? 0 : LastError();
}

int Win32FileSystem::CreateTemporaryFile(std::string_view stem,
                                         std::string_view suffix,
                                         std::string* path) {
  ForgetDosViews();
  wchar_t dir[MAX_PATH + 1];
  const DWORD n = GetTempPathW(MAX_PATH + 1, dir);
  if (n == 0 || n > MAX_PATH) return LastError();
  const std::string base = Utf8OfWide(std::wstring_view(dir, n));
  constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  LARGE_INTEGER seed;
  QueryPerformanceCounter(&seed);
  uint64_t state = static_cast<uint64_t>(seed.QuadPart) ^
                   (uint64_t{GetCurrentProcessId()} << 32);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = std::string(stem) + "-";
    for (int i = 0; i < 6; ++i) {
      state = state * 6364136223846793005ULL + 1442695040888963407ULL;
      name += kDigits[(state >> 33) % 36];
    }
    name += suffix;
    const std::string candidate = JoinHostPath(base, name);
    const auto wide = WideOfUtf8(candidate);
    if (!wide) return BadName();
    // Under the user's own temporary directory, which only that user may
    // read: the file needs no rights of its own.
    HANDLE h = CreateFileW(wide->c_str(), GENERIC_WRITE, kShareAll, nullptr,
                           CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
      *path = candidate;
      return NumberOf(h);
    }
    if (GetLastError() != ERROR_FILE_EXISTS) return LastError();
  }
  return HostErrorResult(HostError::kExists);
}

int Win32FileSystem::TryLock(int fd, bool exclusive) {
  OVERLAPPED where = {};
  // A byte far past any data: Windows' locks keep other handles from the
  // bytes they cover.
  where.OffsetHigh = 0x7FFFFFFF;
  DWORD flags = LOCKFILE_FAIL_IMMEDIATELY;
  if (exclusive) flags |= LOCKFILE_EXCLUSIVE_LOCK;
  if (LockFileEx(HandleOf(fd), flags, 0, 1, 0, &where)) return 0;
  const DWORD err = GetLastError();
  if (err == ERROR_LOCK_VIOLATION || err == ERROR_IO_PENDING) {
    return HostErrorResult(HostError::kBusy);
  }
  return ResultOfSystemError(static_cast<int>(err));
}

int Win32FileSystem::ResolveLinks(const std::string& path,
                                  std::string* resolved) {
  const auto wide = WideOfUtf8(path);
  if (!wide) return BadName();
  HANDLE h =
      CreateFileW(wide->c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return LastError();
  std::wstring buffer(MAX_PATH, L'\0');
  DWORD n = GetFinalPathNameByHandleW(h, buffer.data(),
                                      static_cast<DWORD>(buffer.size()),
                                      FILE_NAME_NORMALIZED);
  if (n >= buffer.size()) {
    buffer.resize(n + 1);
    n = GetFinalPathNameByHandleW(h, buffer.data(),
                                  static_cast<DWORD>(buffer.size()),
                                  FILE_NAME_NORMALIZED);
  }
  const int rc = n == 0 ? LastError() : 0;
  CloseHandle(h);
  if (rc < 0) return rc;
  buffer.resize(n);
  // "\\?\C:\dir" is "C:\dir"; "\\?\UNC\server\share" is "\\server\share".
  std::wstring_view view(buffer);
  if (view.substr(0, 8) == L"\\\\?\\UNC\\") {
    *resolved = "\\\\" + Utf8OfWide(view.substr(8));
  } else if (view.substr(0, 4) == L"\\\\?\\") {
    *resolved = Utf8OfWide(view.substr(4));
  } else {
    *resolved = Utf8OfWide(view);
  }
  return 0;
}

int Win32FileSystem::ShortName(const std::string& dir, const std::string& name,
                               std::string* short_name) {
  short_name->clear();
  const auto wide = WideOfUtf8(JoinHostPath(dir, name));
  if (!wide) return BadName();
  const DWORD size = GetShortPathNameW(wide->c_str(), nullptr, 0);
  if (size == 0) return LastError();
  std::wstring buffer(size, L'\0');
  const DWORD n = GetShortPathNameW(wide->c_str(), buffer.data(), size);
  if (n == 0 || n >= size) return LastError();
  buffer.resize(n);
  const std::string got = HostBaseNameOf(Utf8OfWide(buffer));
  // A volume without short names gives the long name back.
  if (got != name) *short_name = got;
  return 0;
}

int Win32FileSystem::KindOfVolume(const std::string& path, VolumeKind* kind) {
  *kind = VolumeKind();
  const auto wide = WideOfUtf8(path);
  if (!wide) return BadName();
  HANDLE h =
      CreateFileW(wide->c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return LastError();
  wchar_t name[MAX_PATH + 1] = {};
  const BOOL got = GetVolumeInformationByHandleW(
      h, nullptr, 0, nullptr, nullptr, nullptr, name, MAX_PATH + 1);
  const int rc = got ? 0 : LastError();
  CloseHandle(h);
  if (rc < 0) return rc;
  kind->name = Utf8OfWide(name);
  return 0;
}

int64_t Win32FileSystem::NowNanoseconds() {
  FILETIME now;
  GetSystemTimePreciseAsFileTime(&now);
  return NanosecondsOf(now);
}

}  // namespace routepik
