// GetLastError's numbers as host error kinds: the one table of Windows.
#include <windows.h>
// The file system's RemoveDirectory, not the Win32 macro of that name.
#undef RemoveDirectory

#include "host/system_error.h"

namespace routepik {
namespace {

struct CodeKind {
  DWORD code;
  HostError kind;
};

constexpr CodeKind kCodeKinds[] = {
    {ERROR_FILE_NOT_FOUND, HostError::kNotFound},
    {ERROR_PATH_NOT_FOUND, HostError::kNotADirectory},
    {ERROR_DIRECTORY, HostError::kNotADirectory},
    {ERROR_CANT_RESOLVE_FILENAME, HostError::kNotADirectory},
    {ERROR_INVALID_NAME, HostError::kBadName},
    {ERROR_BAD_PATHNAME, HostError::kBadName},
    {ERROR_FILENAME_EXCED_RANGE, HostError::kBadName},
    {ERROR_INVALID_PARAMETER, HostError::kBadName},
    {ERROR_NO_UNICODE_TRANSLATION, HostError::kBadName},
    {ERROR_ACCESS_DENIED, HostError::kAccessDenied},
    {ERROR_PRIVILEGE_NOT_HELD, HostError::kAccessDenied},
    {ERROR_DIR_NOT_EMPTY, HostError::kAccessDenied},
    {ERROR_NOT_SAME_DEVICE, HostError::kAccessDenied},
    {ERROR_CURRENT_DIRECTORY, HostError::kAccessDenied},
    {ERROR_FILE_EXISTS, HostError::kExists},
    {ERROR_ALREADY_EXISTS, HostError::kExists},
    {ERROR_WRITE_PROTECT, HostError::kReadOnlyVolume},
    {ERROR_SHARING_VIOLATION, HostError::kBusy},
    {ERROR_LOCK_VIOLATION, HostError::kBusy},
    {ERROR_BUSY, HostError::kBusy},
    {ERROR_NO_DATA, HostError::kIoError},
    {ERROR_BROKEN_PIPE, HostError::kIoError},
    {ERROR_DISK_FULL, HostError::kDiskFull},
    {ERROR_HANDLE_DISK_FULL, HostError::kDiskFull},
    {ERROR_FILE_TOO_LARGE, HostError::kFileTooLarge},
    {ERROR_TOO_MANY_OPEN_FILES, HostError::kTooManyFiles},
    {ERROR_TOO_MANY_LINKS, HostError::kTooManyFiles},
    {ERROR_GEN_FAILURE, HostError::kIoError},
    {ERROR_READ_FAULT, HostError::kIoError},
    {ERROR_WRITE_FAULT, HostError::kIoError},
    {ERROR_NOT_READY, HostError::kNotReady},
    {ERROR_INVALID_DRIVE, HostError::kNotReady},
    {ERROR_DEV_NOT_EXIST, HostError::kNotReady},
    {ERROR_BAD_NETPATH, HostError::kNotReady},
    {ERROR_NETNAME_DELETED, HostError::kNotReady},
    {ERROR_SEM_TIMEOUT, HostError::kNotReady},
    {ERROR_CRC, HostError::kMediaError},
    {ERROR_SECTOR_NOT_FOUND, HostError::kMediaError},
    {ERROR_WRONG_DISK, HostError::kMediaError},
    {ERROR_NOT_ENOUGH_MEMORY, HostError::kOutOfMemory},
    {ERROR_OUTOFMEMORY, HostError::kOutOfMemory},
    {ERROR_BAD_EXE_FORMAT, HostError::kNotExecutable},
    {ERROR_EXE_MACHINE_TYPE_MISMATCH, HostError::kNotExecutable},
    {ERROR_BAD_FORMAT, HostError::kNotExecutable},
};

}  // namespace

HostError HostErrorOfSystemError(int err) {
  if (err < 0) err = -err;
  if (err == 0) return HostError::kNone;
  for (const CodeKind& entry : kCodeKinds) {
    if (entry.code == static_cast<DWORD>(err)) return entry.kind;
  }
  return HostError::kOther;
}

}  // namespace routepik
