#include "host/runtime_directory.h"

#include "base/host_error.h"
#include "host/environment.h"
#include "host/host_path.h"

namespace routepik {
namespace {

constexpr FilePermissions kOthersBits = 077;

bool IsPrivateDirectory(const HostStat& st) {
  return st.exists && st.directory && st.owned_by_user &&
         (st.permissions & kOthersBits) == 0;
}

}  // namespace

std::optional<std::string> PrivateRuntimeDirectory(FileSystem& fs) {
  const std::optional<std::string> runtime = GetEnvironment("XDG_RUNTIME_DIR");
  if (!runtime || !IsAbsoluteHostPath(*runtime)) return std::nullopt;
  HostStat st;
  if (fs.Stat(*runtime, &st) != 0 || !IsPrivateDirectory(st)) {
    return std::nullopt;
  }
  const std::string own = JoinHostPath(*runtime, "routepik");
  if (fs.Stat(own, &st) != 0) return std::nullopt;
  if (!st.exists) {
    fs.MakeDirectory(own);
    if (fs.Stat(own, &st) != 0) return std::nullopt;
  }
  // Made under the process's mask, or by an earlier version that left it
  // open: only the user's own is closed, never another's.
  if (st.exists && st.directory && st.owned_by_user &&
      (st.permissions & kOthersBits) != 0) {
    fs.Chmod(own, 0700);
    if (fs.Stat(own, &st) != 0) return std::nullopt;
  }
  if (!IsPrivateDirectory(st)) return std::nullopt;
  return own;
}

int CreateRuntimeFile(FileSystem& fs, const std::string& path) {
  int fd = fs.Open(path, OpenMode::kCreateNew, 0600);
  if (HostErrorOf(fd) == HostError::kExists) {
    const int rc = fs.Unlink(path);
    if (rc < 0) return rc;
    fd = fs.Open(path, OpenMode::kCreateNew, 0600);
  }
  return fd;
}

}  // namespace routepik
