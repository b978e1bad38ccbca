// For tests that plant a link where a file replacement would put its
// temporary: the host path the next temporary of this process in a
// directory takes (learned from one made and dropped there).
#ifndef ROUTEPIK_TESTING_TEMPORARY_NAMES_H_
#define ROUTEPIK_TESTING_TEMPORARY_NAMES_H_

#include <filesystem>
#include <string>

#include "host/file_replacement.h"
#include "host/file_system.h"
#include "host/host_path.h"
#include "host/process.h"
#include "testing/faulty_file_system.h"

namespace routepik {

inline std::string NextTemporaryPath(const std::string& dir) {
  FileSystem& fs = RealFileSystem();
  FileReplacement probe(fs);
  if (probe.Begin(JoinHostPath(dir, "probe")) != 0) return "";
  const std::string prefix = ".routepik-" + std::to_string(CurrentProcessId()) + "-";
  long last = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (TemporaryOwner(name) != CurrentProcessId()) continue;
    last = std::max(last, std::stol(name.substr(prefix.size())));
  }
  return JoinHostPath(dir, prefix + std::to_string(last + 1) + ".tmp");
}

}  // namespace routepik

#endif  // ROUTEPIK_TESTING_TEMPORARY_NAMES_H_
