#include "assoc/host_text_file.h"

#include <algorithm>

#include "base/failure.h"
#include "base/host_error.h"
#include "fmopen/helper_settings.h"
#include "host/host_path.h"
#include "host/process.h"

namespace routepik {
namespace {

constexpr size_t kLimit = 64u * 1024 * 1024;
constexpr char kTemporaryInfix[] = ".routepik-";
constexpr char kTemporarySuffix[] = ".new";

// Why a file cannot be read, as people who run init read it: the host's
// words for the common kinds, the failure's message for the others.
std::string HostErrorText(long long result) {
  static constexpr struct {
    HostError kind;
    const char* text;
  } kTexts[] = {
      {HostError::kAccessDenied, "Permission denied"},
      {HostError::kNotADirectory, "Not a directory"},
      {HostError::kIoError, "Input/output error"},
  };
  for (const auto& t : kTexts) {
    if (HostErrorOf(result) == t.kind) return t.text;
  }
  return FailureMessage(FailureOfHostResult(result));
}

}  // namespace

std::optional<std::string> ReadHostText(const std::string& path) {
  return ReadSmallHostFile(path, kLimit);
}

HostTextToChange ReadHostTextToChange(const std::string& path) {
  FileSystem& fs = CurrentFileSystem();
  HostTextToChange file;
  HostStat st;
  if (const int rc = fs.Stat(path, &st); rc < 0) {
    file.exists = true;
    file.why = "it cannot be looked at (" + HostErrorText(rc) + ")";
    file.remedy = "make its directory one you may enter";
    return file;
  }
  if (!st.exists) {
    // A link to nothing is there all the same: writing would replace it.
    std::vector<std::string> names;
    const std::string base = HostBaseNameOf(path);
    if (fs.ListDirectory(HostDirectoryOf(path), &names) == 0 &&
        std::find(names.begin(), names.end(), base) != names.end()) {
      file.exists = true;
      file.why = "it is a symbolic link to nothing";
      file.remedy = "make the link lead to a file, or remove it";
      return file;
    }
    file.text = "";
    return file;
  }
  file.exists = true;
  if (!st.regular) {
    file.why = "it is not a regular file";
    file.remedy = "move it away";
  } else if (st.size > static_cast<int64_t>(kLimit)) {
    file.why = "it is larger than 64 MiB";
    file.remedy = "make it smaller, or move it away";
  } else if (st.read_only) {
    file.why = "it is read-only";
    file.remedy = "give its owner the write permission (chmod u+w)";
  } else if (!st.writable) {
    file.why = "you may not write it";
    file.remedy = "make it yours to write";
  } else {
    ScopedFd fd(fs, fs.Open(path, OpenMode::kRead));
    file.remedy = "make it readable to you (chmod u+r)";
    if (!fd.valid()) {
      file.why = "it cannot be read (" + HostErrorText(fd.get()) + ")";
      return file;
    }
    std::string text;
    char buffer[8192];
    for (;;) {
      const int64_t got = fs.Read(fd.get(), buffer, sizeof buffer);
      if (got < 0) {
        file.why = "it cannot be read (" + HostErrorText(got) + ")";
        return file;
      }
      if (got == 0) break;
      text.append(buffer, static_cast<size_t>(got));
      if (text.size() > kLimit) {
        file.why = "it is larger than 64 MiB";
        file.remedy = "make it smaller, or move it away";
        return file;
      }
    }
    file.text = std::move(text);
  }
  return file;
}

std::string WriteTemporaryName(const std::string& base) {
  return "." + base + kTemporaryInfix + std::to_string(CurrentProcessId()) +
         kTemporarySuffix;
}

bool IsWriteTemporaryOf(const std::string& name, const std::string& base) {
  const std::string prefix = "." + base + kTemporaryInfix;
  const std::string_view suffix = kTemporarySuffix;
  if (name.size() <= prefix.size() + suffix.size() ||
      !name.starts_with(prefix) || !name.ends_with(suffix)) {
    return false;
  }
  const std::string_view pid(name.data() + prefix.size(),
                             name.size() - prefix.size() - suffix.size());
  return pid.find_first_not_of("0123456789") == std::string_view::npos;
}

bool HostEntryExists(const std::string& path) {
  HostStat st;
  return CurrentFileSystem().Stat(path, &st) == 0 && st.exists;
}

bool HostDirectoryExists(const std::string& path) {
  HostStat st;
  return CurrentFileSystem().Stat(path, &st) == 0 && st.directory;
}

void WriteHostText(const std::string& given, std::string_view data,
                   FilePermissions mode) {
  FileSystem& fs = CurrentFileSystem();
  // A file kept as a link (dotfiles in a repository of their own) stays a
  // link: the file it stands for is replaced.
  std::string path = given;
  HostStat st;
  if (fs.Stat(given, &st) == 0 && st.exists) {
    std::string resolved;
    if (fs.ResolveLinks(given, &resolved) == 0) path = resolved;
  }
  if (fs.Stat(path, &st) == 0 && st.exists) mode = st.permissions & 0777;
  const std::string beside = JoinHostPath(
      HostDirectoryOf(path), WriteTemporaryName(HostBaseNameOf(path)));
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
