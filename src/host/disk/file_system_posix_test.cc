// The POSIX setups of the shared file-system cases: a dot name is hidden,
// a clear write bit is read-only.
#include <fstream>

#include "host/disk/file_system_cases_test.h"
#include "host/host_path.h"
#include "testing/host_files.h"

namespace routepik {
namespace {

std::string MakeDotFile(const std::string& dir, const std::string& stem,
                        const std::string& content) {
  const std::string path = JoinHostPath(dir, "." + stem);
  std::ofstream out(path, std::ios::binary);
  out << content;
  return out.good() ? path : "";
}

bool ClearWriteBits(const std::string& path) {
  return SetFilePermissions(path, 0444);
}

}  // namespace

std::vector<FileSystemSetup> PlatformFileSystemSetups() {
  return {{"DotNameAndWriteBit", MakeDotFile, ClearWriteBits}};
}

}  // namespace routepik
