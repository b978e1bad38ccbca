#include "assoc/host_text_file.h"

#include "base/host_error.h"
#include "fmopen/helper_settings.h"
#include "host/host_path.h"
#include "host/process.h"

namespace routepik {
namespace {

constexpr size_t kLimit = 64u * 1024 * 1024;

}  // namespace

std::optional<std::string> ReadHostText(const std::string& path) {
  return ReadSmallHostFile(path, kLimit);
}

bool HostEntryExists(const std::string& path) {
  HostStat st;
  return CurrentFileSystem().Stat(path, &st) == 0 && st.exists;
}

bool HostDirectoryExists(const std::string& path) {
  HostStat st;
  return CurrentFileSystem().Stat(path, &st) == 0 && st.directory;
}

void WriteHostText(const std::string& path, std::string_view data,
                   FilePermissions mode) {
  FileSystem& fs = CurrentFileSystem();
  HostStat st;
  if (fs.Stat(path, &st) == 0 && st.exists) mode = st.permissions & 0777;
  const std::string beside = JoinHostPath(
      HostDirectoryOf(path), "." + HostBaseNameOf(path) + ".routepik-" +
                                 std::to_string(CurrentProcessId()) + ".new");
  {
    ScopedFd fd(fs, fs.Open(beside, OpenMode::kCreateOrTruncate, mode));
    if (!fd.valid()) RaiseHostError(fd.get(), MissingName::kDirectory);
    size_t done = 0;
    while (done < data.size()) {
      const int64_t wrote =
          fs.Write(fd.get(), data.data() + done, data.size() - done);
      if (wrote < 0) {
        fd.Reset();
        fs.Unlink(beside);
        RaiseHostError(wrote);
      }
      done += static_cast<size_t>(wrote);
    }
    int rc = fs.Fsync(fd.get());
    if (rc == 0) rc = fd.Close();
    if (rc < 0) {
      fd.Reset();
      fs.Unlink(beside);
      RaiseHostError(rc);
    }
  }
  fs.Chmod(beside, mode);
  const int rc = fs.Rename(beside, path);
  if (rc < 0) {
    fs.Unlink(beside);
    RaiseHostError(rc);
  }
}

void MakeHostDirectories(const std::string& path,
                         std::vector<std::string>* made) {
  std::vector<std::string> parts = HostPathParts(path);
  std::vector<std::string> so_far;
  for (const std::string& part : parts) {
    so_far.push_back(part);
    const std::string dir = HostPathOfParts(so_far);
    if (HostDirectoryExists(dir)) continue;
    const int rc = CurrentFileSystem().MakeDirectory(dir);
    if (rc < 0 && !HostDirectoryExists(dir)) {
      RaiseHostError(rc, MissingName::kDirectory);
    }
    if (rc == 0 && made != nullptr) made->push_back(dir);
  }
}

std::string ContentHash(std::string_view data) {
  uint64_t hash = 14695981039346656037ull;
  for (char c : data) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  static const char kDigits[] = "0123456789abcdef";
  std::string text(16, '0');
  for (int i = 15; i >= 0; --i) {
    text[static_cast<size_t>(i)] = kDigits[hash & 15];
    hash >>= 4;
  }
  return text;
}

}  // namespace routepik
