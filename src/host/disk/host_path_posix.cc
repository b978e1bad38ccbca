/*
 * Takes POSIX paths apart and puts them together as text alone, without asking the file system.
 * Links are therefore not followed, and ".." simply removes the part before it. NormalHostPath
 * joins a relative path to the current directory, splits it into parts and rebuilds it;
 * HostPathBelow compares text as it stands, so both its paths should already be normal.
 */
#include "host/host_path.h"

namespace routepik {

char HostPathSeparator() { return '/'; }

bool IsHostPathSeparator(char c) { return c == '/'; }

bool IsAbsoluteHostPath(std::string_view path) {
  return !path.empty() && path[0] == '/';
}

std::string JoinHostPath(std::string_view dir, std::string_view name) {
  std::string out(dir);
  if (out.empty() || out.back() != '/') out += '/';
  out += name;
  return out;
}

// A trailing slash counts: "/a/b/" gives "/a/b" here and an empty base name.
std::string HostDirectoryOf(std::string_view path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return ".";
  if (slash == 0) return "/";
  return std::string(path.substr(0, slash));
}

std::string HostBaseNameOf(std::string_view path) {
  const size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path
                                                     : path.substr(slash + 1));
}

bool IsHiddenHostName(std::string_view name) {
  return !name.empty() && name[0] == '.';
}

// "/a/./b/../c" gives a and c. A ".." with nothing before it is dropped, so the parts cannot climb
// above the start.
std::vector<std::string> HostPathParts(std::string_view path) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string_view::npos) slash = path.size();
    const std::string_view part = path.substr(start, slash - start);
    start = slash + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    parts.emplace_back(part);
  }
  return parts;
}

std::string HostPathOfParts(const std::vector<std::string>& parts) {
  std::string out;
  for (const std::string& part : parts) out += "/" + part;
  return out.empty() ? "/" : out;
}

std::string NormalHostPath(std::string_view path,
                           std::string_view current_directory) {
  if (IsAbsoluteHostPath(path)) return HostPathOfParts(HostPathParts(path));
  return HostPathOfParts(
      HostPathParts(JoinHostPath(current_directory, path)));
}

// Returns the rest of the path without a leading slash. The root itself gives an empty string, so
// test for a value, not for emptiness.
std::optional<std::string> HostPathBelow(std::string_view root,
                                         std::string_view path) {
  if (root == "/") {
    if (!IsAbsoluteHostPath(path)) return std::nullopt;
    return std::string(path.substr(1));
  }
  if (path == root) return std::string();
  // The slash check keeps "/mnt/database" from counting as below "/mnt/data".
  if (path.size() > root.size() && path.substr(0, root.size()) == root &&
      path[root.size()] == '/') {
    return std::string(path.substr(root.size() + 1));
  }
  return std::nullopt;
}

char HostPathListSeparator() { return ':'; }

// Empty entries are kept: "a::b" gives three, and an empty list gives one.
std::vector<std::string> SplitHostPathList(std::string_view list) {
  std::vector<std::string> entries;
  while (true) {
    const size_t colon = list.find(':');
    entries.emplace_back(list.substr(0, colon));
    if (colon == std::string_view::npos) break;
    list.remove_prefix(colon + 1);
  }
  return entries;
}

const char* NullDevicePath() { return "/dev/null"; }

const char* RunningProgramPath() { return "/proc/self/exe"; }

}  // namespace routepik
