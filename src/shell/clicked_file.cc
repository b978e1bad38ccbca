#include "shell/clicked_file.h"

#include "base/colon_fields.h"
#include "base/cp437.h"
#include "host/environment.h"

namespace routepik {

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
  if (!ReadColonNumber(value, &at, &file.volume) ||
      !ReadColonNumber(value, &at, &file.file_index) ||
      !ReadColonField(value, &at, &dos) || at >= value.size() ||
      value[at] != ':') {
    return std::nullopt;
  }
  ++at;
  if (!ReadColonField(value, &at, &file.host_path) || at != value.size()) {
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
