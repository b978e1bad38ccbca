#include "console/dos_name.h"

#include <algorithm>
#include <optional>

#include "base/cp437.h"
#include "base/failure.h"
#include "host/dos_directory.h"
#include "host/drive_map.h"
#include "host/file_system.h"
#include "host/host_path.h"

namespace routepik {
namespace {

constexpr size_t kMaxPathLength = 129;
bool IsSeparator(char c) { return c == '\\' || c == '/'; }

}  // namespace

std::string DosPath::Text() const {
  std::string text{drive, ':', '\\'};
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) text += '\\';
    text += parts[i];
  }
  return text;
}

DosPath FullDosPath(std::string_view name) {
  DosPath path;
  std::string_view rest = name;
  if (name.size() >= 2 && name[1] == ':') {
    path.drive = FoldDosName(name.substr(0, 1))[0];
    rest = name.substr(2);
    if (!DriveRoot(path.drive)) RaiseFailure(kDeviceUnavailable);
  } else {
    path.drive = CurrentDrive();
    if (path.drive == 0) RaiseFailure(kDeviceUnavailable);
  }

  std::vector<std::string> parts;
  if (rest.empty() || !IsSeparator(rest[0])) {
    parts = CurrentDirectoryParts(path.drive);
  } else {
    rest.remove_prefix(1);
  }
  if (!rest.empty()) {
    std::string part;
    for (char c : FoldDosName(rest)) {
      if (IsSeparator(c)) {
        parts.push_back(part);
        part.clear();
      } else {
        part += c;
      }
    }
    parts.push_back(part);
  }

  for (const std::string& part : parts) {
    if (part == ".") continue;
    if (part == "..") {
      if (path.parts.empty()) RaiseFailure(kBadFileName);
      path.parts.pop_back();
      continue;
    }
    // An empty part (consecutive or trailing backslashes) is left for the
    // host to judge.
    if (!part.empty() && !IsDosNamePart(part)) RaiseFailure(kBadFileName);
    // A dot at the end only says that the extension is empty: NAME. is NAME.
    if (!part.empty() && part.back() == '.') {
      path.parts.push_back(part.substr(0, part.size() - 1));
    } else {
      path.parts.push_back(part);
    }
  }
  if (path.Text().size() > kMaxPathLength) RaiseFailure(kBadFileName);
  return path;
}

bool HasWildcards(const DosPath& path) {
  return std::any_of(path.parts.begin(), path.parts.end(),
                     [](const std::string& part) {
                       return part.find_first_of("*?") != std::string::npos;
                     });
}

bool ChangeCurrentDirectory(const DosPath& path) {
  SetDriveDirectory(path.drive, path.parts);
  if (path.drive != CurrentDrive()) return true;
  return CurrentFileSystem().ChangeDirectory(HostPathOf(path)) == 0;
}

std::string HostPathOf(const DosPath& path) {
  std::optional<std::string> root = DriveRoot(path.drive);
  if (!root) RaiseFailure(kDeviceUnavailable);
  std::string host = *root;
  bool resolving = true;
  for (const std::string& part : path.parts) {
    if (part.empty()) {
      host += HostPathSeparator();
      continue;
    }
    std::optional<std::string> match;
    // Below a part that matched nothing, nothing can match either.
    if (resolving) match = HostNameOfDosPart(CurrentFileSystem(), host, part);
    if (!match) resolving = false;
    host = JoinHostPath(host, match ? *match : Cp437ToUtf8(part));
  }
  return host;
}

std::string DosPathOfHost(const std::string& host_path) {
  if (!IsAbsoluteHostPath(host_path)) return "";
  const DriveMapping* best = nullptr;
  std::string best_root;
  std::string best_rest;
  for (const DriveMapping& d : Drives()) {
    // The host's own paths (the current directory among them) are
    // canonical, so a root reached through a symbolic link also holds the
    // paths below the directory it stands for.
    std::string canonical;
    if (CurrentFileSystem().ResolveLinks(d.root, &canonical) < 0) {
      canonical = d.root;
    }
    for (const std::string& root : {d.root, canonical}) {
      const std::optional<std::string> rest = HostPathBelow(root, host_path);
      if (!rest) continue;
      if (best == nullptr || root.size() > best_root.size()) {
        best = &d;
        best_root = root;
        best_rest = *rest;
      }
    }
  }
  if (best == nullptr) return "";
  DosPath path;
  path.drive = best->letter;
  // The host directories above each part, to list for its DOS name.
  std::vector<std::string> dirs = {best_root};
  for (const std::string& name : HostPathParts(best_rest)) {
    std::optional<std::string> dos =
        DosNameOfHostName(CurrentFileSystem(), dirs.back(), name);
    if (!dos) return "";
    path.parts.push_back(*dos);
    dirs.push_back(JoinHostPath(dirs.back(), name));
  }
  return path.Text();
}

}  // namespace routepik
