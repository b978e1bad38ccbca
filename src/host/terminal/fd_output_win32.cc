#include <windows.h>
// The file system's RemoveDirectory, not the Win32 macro of that name.
#undef RemoveDirectory

#include <cerrno>
#include <cstdint>

#include "host/file_system.h"
#include "host/terminal/fd_output.h"

namespace routepik {

int WriteWholly(int fd, std::string_view bytes) {
  HANDLE handle = fd == kStandardOutput ? GetStdHandle(STD_OUTPUT_HANDLE)
                  : fd == kStandardError
                      ? GetStdHandle(STD_ERROR_HANDLE)
                      : reinterpret_cast<HANDLE>(intptr_t{fd});
  size_t done = 0;
  while (done < bytes.size()) {
    const size_t left = bytes.size() - done;
    const DWORD want = left > 0x10000 ? 0x10000 : static_cast<DWORD>(left);
    DWORD put = 0;
    if (!WriteFile(handle, bytes.data() + done, want, &put, nullptr)) {
      switch (GetLastError()) {
        case ERROR_NO_DATA:
        case ERROR_BROKEN_PIPE:
          return EPIPE;  // the reader has gone
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
          return ENOSPC;
        default:
          return EIO;
      }
    }
    if (put == 0) return EIO;
    done += put;
  }
  return 0;
}

}  // namespace routepik
