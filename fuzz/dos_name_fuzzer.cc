// Names through the DOS name rules and the host resolution: a name is
// either refused with a failure or becomes a full path the rules accept.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/failure.h"
#include "console/dos_name.h"
#include "host/drive_map.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool mapped = [] {
    routepik::SetDriveMap("C=/tmp;D=/nonexistent-drive");
    return true;
  }();
  (void)mapped;
  std::string name(reinterpret_cast<const char*>(data), size);
  try {
    routepik::DosPath path = routepik::FullDosPath(name);
    std::string text = path.Text();
    if (text.size() > 129 || text.size() < 3 || text[1] != ':') std::abort();
    for (const auto& part : path.parts) {
      if (part == "." || part == "..") std::abort();
      for (const char byte : part) {
        const auto c = static_cast<unsigned char>(byte);
        if (c < 32 || c == '"' || c == '\\' || c == '/') std::abort();
        if (c >= 'a' && c <= 'z') std::abort();
      }
    }
    // The host path of an accepted name stays below its drive's root.
    std::string host = routepik::HostPathOf(path);
    std::string root = path.drive == 'C' ? "/tmp" : "/nonexistent-drive";
    if (host.compare(0, root.size(), root) != 0) std::abort();
    if (host.find("/../") != std::string::npos) std::abort();
  } catch (const routepik::Failure&) {
  }
  return 0;
}
