#include "assoc/form_input.h"

#include <algorithm>
#include <cstdint>

#include "base/failure.h"
#include "base/host_error.h"
#include "host/file_system.h"

namespace routepik {
namespace {

constexpr size_t kChunkBytes = 64 * 1024;

FormText LineTooLong(int line) {
  return {std::nullopt, "line " + std::to_string(line) +
                            " is longer than 4 KiB (4,096 bytes), more than "
                            "any entry needs"};
}

}  // namespace

FormText ReadFormText(int fd) {
  FileSystem& fs = CurrentFileSystem();
  std::string text;
  int line = 1;
  // The bytes of the line being read so far, and whether the last of them
  // is a CR (which a following LF makes part of the line end).
  size_t line_bytes = 0;
  bool after_cr = false;
  auto too_long = [&] {
    return line_bytes - (after_cr ? 1 : 0) > kMaxFormLineBytes;
  };
  char chunk[kChunkBytes];
  for (;;) {
    // One byte past the bound tells a text of exactly the bound from a
    // larger one; no more is ever asked for, nor room made for.
    const size_t room = kMaxFormBytes + 1 - text.size();
    const int64_t got = fs.Read(fd, chunk, std::min(room, sizeof chunk));
    if (got < 0) {
      return {std::nullopt, std::string("it cannot be read (") +
                                FailureMessage(FailureOfHostResult(got)) + ")"};
    }
    if (got == 0) break;
    const auto size = static_cast<size_t>(got);
    for (size_t i = 0; i < size; ++i) {
      const char c = chunk[i];
      if (c == '\n') {
        if (too_long()) return LineTooLong(line);
        line_bytes = 0;
        ++line;
      } else if (++line_bytes > kMaxFormLineBytes + 1) {
        // Not even a CR LF to come could end it within the bound.
        return LineTooLong(line);
      }
      after_cr = c == '\r';
    }
    if (text.capacity() < text.size() + size) {
      text.reserve(std::min(kMaxFormBytes + 1,
                            std::max(2 * text.capacity(), text.size() + size)));
    }
    text.append(chunk, size);
    if (text.size() > kMaxFormBytes) {
      return {std::nullopt,
              "the text is larger than 1 MiB (1,048,576 bytes), more than 20 "
              "entries of every kind need"};
    }
  }
  if (too_long()) return LineTooLong(line);
  return {std::move(text), ""};
}

}  // namespace routepik
