#include "fmopen/status_file.h"

#include <cstdint>
#include <optional>
#include <string>

#include "console/end_status.h"
#include "host/endings.h"
#include "host/environment.h"
#include "host/file_system.h"
#include "host/host_path.h"
#include "host/process.h"
#include "host/runtime_directory.h"

namespace routepik {

StatusFile::StatusFile() {
  FileSystem& fs = CurrentFileSystem();
  // In the session's own directory where there is one: on its memory
  // file system a file written and removed at once costs next to
  // nothing, where on a disk's /tmp it costs a journal's work.
  int fd = -1;
  if (const std::optional<std::string> dir = PrivateRuntimeDirectory(fs)) {
    path_ = JoinHostPath(*dir, "status-" + std::to_string(CurrentProcessId()));
    fd = CreateRuntimeFile(fs, path_);
  }
  if (fd < 0) fd = fs.CreateTemporaryFile("routepik-status", "", &path_);
  if (fd < 0) return;
  fs.Close(fd);
  slot_ = RegisterTemporaryFile(path_);
  SetEnvironment(kEndStatusVariable, path_);
  made_ = true;
}

StatusFile::~StatusFile() { Remove(); }

std::string StatusFile::TakeLine() {
  std::string line;
  if (!made_) return line;
  FileSystem& fs = CurrentFileSystem();
  const int fd = fs.Open(path_, OpenMode::kRead);
  if (fd >= 0) {
    char buf[4096];
    for (int64_t n;
         line.size() < kMaxLine && (n = fs.Read(fd, buf, sizeof buf)) > 0;) {
      line.append(buf, static_cast<size_t>(n));
    }
    fs.Close(fd);
  }
  Remove();
  if (const size_t end = line.find('\n'); end != std::string::npos) {
    line.resize(end + 1);
  }
  return line;
}

void StatusFile::Remove() {
  if (!made_) return;
  CurrentFileSystem().Unlink(path_);
  ForgetTemporaryFile(slot_);
  SetEnvironment(kEndStatusVariable, std::nullopt);
  made_ = false;
}

}  // namespace routepik
