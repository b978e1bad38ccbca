#include <io.h>
#include <windows.h>
// The file system's RemoveDirectory, not the Win32 macro of that name.
#undef RemoveDirectory

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <optional>
#include <streambuf>
#include <string>

#include "base/utf16.h"
#include "host/file_system.h"
#include "host/standard_text.h"

namespace routepik {
namespace {

// The console's writes are not limited, but large ones fail on some
// versions of Windows.
constexpr size_t kPiece = 8192;

bool WriteToConsole(HANDLE console, std::wstring_view text) {
  while (!text.empty()) {
    const DWORD want = static_cast<DWORD>(std::min(text.size(), kPiece));
    DWORD put = 0;
    if (!WriteConsoleW(console, text.data(), want, &put, nullptr) || put == 0) {
      return false;
    }
    text.remove_prefix(put);
  }
  return true;
}

bool WriteToFile(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    const DWORD want = static_cast<DWORD>(std::min(bytes.size(), kPiece));
    DWORD put = 0;
    if (!WriteFile(file, bytes.data(), want, &put, nullptr) || put == 0) {
      return false;
    }
    bytes.remove_prefix(put);
  }
  return true;
}

// Holds what a stream is given until a line is whole, so that no character
// is cut in two between writes.
class StandardTextBuffer : public std::streambuf {
 public:
  explicit StandardTextBuffer(int fd) : fd_(fd) {}

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) {
      return sync() == 0 ? traits_type::not_eof(c) : traits_type::eof();
    }
    held_ += traits_type::to_char_type(c);
    if (c == '\n' && !WriteHeld()) return traits_type::eof();
    return c;
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    held_.append(s, static_cast<size_t>(n));
    if (held_.find('\n') != std::string::npos && !WriteHeld()) return 0;
    return n;
  }
  int sync() override { return WriteHeld() ? 0 : -1; }

 private:
  bool WriteHeld() {
    if (held_.empty()) return true;
    const bool written = WriteStandardText(fd_, held_);
    held_.clear();
    return written;
  }

  int fd_;
  std::string held_;
};

}  // namespace

bool WriteStandardText(int fd, std::string_view utf8) {
  std::FILE* const stream = fd == kStandardError ? stderr : stdout;
  std::fflush(stream);
  // The C library's own descriptor, which a redirection inside the
  // process (a test's capture) moves too.
  const HANDLE handle =
      reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
  if (handle == INVALID_HANDLE_VALUE || handle == nullptr) return false;
  DWORD mode = 0;
  if (GetConsoleMode(handle, &mode)) {
    // A text that is no UTF-8 (it never is) goes as its bytes.
    if (const std::optional<std::wstring> wide = WideOfUtf8(utf8)) {
      return WriteToConsole(handle, *wide);
    }
  }
  return WriteToFile(handle, utf8);
}

void SendStandardStreamsThroughHost() {
  // Never destroyed: the streams are flushed at the very end of the
  // program, after every static object has gone.
  static StandardTextBuffer* const out =
      new StandardTextBuffer(kStandardOutput);
  static StandardTextBuffer* const err = new StandardTextBuffer(kStandardError);
  std::cout.flush();
  std::cerr.flush();
  std::cout.rdbuf(out);
  std::cerr.rdbuf(err);
}

}  // namespace routepik
