#include "shell/clicked_file.h"

#include <charconv>

#include "base/cp437.h"
#include "host/environment.h"

namespace routepik {
namespace {

// Reads decimal digits up to the next ":" at *at and moves past the ":".
// Signs, blanks and empty numbers are refused: only what Encode writes.
bool ReadNumber(std::string_view value, size_t* at, uint64_t* number) {
  const size_t colon = value.find(':', *at);
  if (colon == std::string_view::npos || colon == *at) return false;
  for (size_t i = *at; i < colon; ++i) {
    if (value[i] < '0' || value[i] > '9') return false;
  }
  const char* end = value.data() + colon;
  auto [stop, ec] = std::from_chars(value.data() + *at, end, *number);
  if (ec != std::errc() || stop != end) return false;
  *at = colon + 1;
  return true;
}

// Reads a length, ":" and that many bytes.
bool ReadField(std::string_view value, size_t* at, std::string* field) {
  uint64_t length = 0;
  if (!ReadNumber(value, at, &length) || length > value.size() - *at) {
    return false;
  }
  field->assign(value.substr(*at, static_cast<size_t>(length)));
  *at += static_cast<size_t>(length);
  return true;
}

}  // namespace

std::string EncodeClickedFile(const ClickedFile& file) {
  const std::string dos = Cp437ToUtf8(file.dos_path);
  return std::to_string(file.volume) + ":" + std::to_string(file.file_index) +
         ":" + std::to_string(dos.size()) + ":" + dos + ":" +
         std::to_string(file.host_path.size()) + ":" + file.host_path;
}

std::optional<ClickedFile> DecodeClickedFile(std::string_view value) {
  ClickedFile file;
  std::string dos;
  size_t at = 0;
  if (!ReadNumber(value, &at, &file.volume) ||
      !ReadNumber(value, &at, &file.file_index) ||
      !ReadField(value, &at, &dos) || at >= value.size() || value[at] != ':') {
    return std::nullopt;
  }
  ++at;
  if (!ReadField(value, &at, &file.host_path) || at != value.size()) {
    return std::nullopt;
  }
  bool lossless = true;
  file.dos_path = Utf8ToCp437(dos, &lossless);
  if (!lossless || file.dos_path.empty() || file.host_path.empty()) {
    return std::nullopt;
  }
  return file;
}

std::optional<ClickedFile> TakeClickedFile() {
  const std::optional<std::string> value = GetEnvironment(kClickedFileVariable);
  if (!value) return std::nullopt;
  SetEnvironment(kClickedFileVariable, std::nullopt);
  return DecodeClickedFile(*value);
}

}  // namespace routepik
