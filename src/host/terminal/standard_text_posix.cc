#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "host/file_system.h"
#include "host/standard_text.h"

namespace routepik {

bool WriteStandardText(int fd, std::string_view utf8) {
  std::FILE* const stream = fd == kStandardError ? stderr : stdout;
  std::fflush(stream);
  const int out = fileno(stream);
  while (!utf8.empty()) {
    const ssize_t n = ::write(out, utf8.data(), utf8.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    utf8.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// The C library's streams already write the bytes as they are.
void SendStandardStreamsThroughHost() {}

}  // namespace routepik
