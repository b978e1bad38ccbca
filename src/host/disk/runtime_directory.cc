#include "host/runtime_directory.h"

#include "host/environment.h"
#include "host/host_path.h"

namespace routepik {

std::optional<std::string> PrivateRuntimeDirectory(FileSystem& fs) {
  const std::optional<std::string> runtime = GetEnvironment("XDG_RUNTIME_DIR");
  if (!runtime || !IsAbsoluteHostPath(*runtime)) return std::nullopt;
  HostStat st;
  if (fs.Stat(*runtime, &st) != 0 || !st.directory ||
      (st.permissions & 077) != 0) {
    return std::nullopt;
  }
  const std::string own = JoinHostPath(*runtime, "routepik");
  if (fs.Stat(own, &st) != 0 || !st.directory) {
    fs.MakeDirectory(own);
    if (fs.Stat(own, &st) != 0 || !st.directory) return std::nullopt;
  }
  return own;
}

}  // namespace routepik
