#include "host/drive_map.h"

#include <algorithm>
#include <array>

#include "base/cp437.h"
#include "host/dos_directory.h"
#include "host/environment.h"
#include "host/file_system.h"
#include "host/host_path.h"

namespace routepik {
namespace {

struct DriveState {
  bool loaded = false;
  std::vector<DriveMapping> drives;
  // The directory last made current with CD, per drive letter.
  std::array<std::vector<std::string>, 26> directories;
};

DriveState& State() {
  static DriveState state;
  return state;
}

void EnsureLoaded() {
  if (!State().loaded) LoadDriveMap();
}

// "/a//b/" -> "/a/b"; a root stays one ("/", "C:\").
std::string NormalRoot(const std::string& root) {
  std::string out;
  for (char c : root) {
    if (IsHostPathSeparator(c)) {
      // Where one separator alone is no root (Windows), two begin a
      // share's name ("\\server\share").
      const bool share = out.size() == 1 && !IsAbsoluteHostPath(out);
      if (!out.empty() && out.back() == HostPathSeparator() && !share) {
        continue;
      }
      c = HostPathSeparator();
    }
    out += c;
  }
  while (out.size() > 1 && out.back() == HostPathSeparator() &&
         IsAbsoluteHostPath(std::string_view(out).substr(0, out.size() - 1))) {
    out.pop_back();
  }
  return out;
}

// The host's current directory is canonical, so a root reached through a
// symbolic link is compared in its canonical form as well.
std::string CanonicalRoot(const std::string& root) {
  std::string resolved;
  if (CurrentFileSystem().ResolveLinks(root, &resolved) != 0) return root;
  return resolved;
}

}  // namespace

void LoadDriveMap() {
  SetDriveMap(GetEnvironment("ROUTEPIK_DRIVES").value_or(""));
}

void SetDriveMap(const std::string& map_text) {
  DriveState& state = State();
  state.loaded = true;
  state.drives.clear();
  for (auto& dir : state.directories) dir.clear();
  size_t start = 0;
  while (start <= map_text.size()) {
    size_t end = map_text.find(';', start);
    if (end == std::string::npos) end = map_text.size();
    std::string entry = map_text.substr(start, end - start);
    start = end + 1;
    // "C=/a; D=/b": a blank after the separator belongs to no drive.
    entry.erase(0, entry.find_first_not_of(" \t"));
    // Malformed entries ("C", "1=/x", "C=relative") name no drive.
    if (entry.size() < 3 || entry[1] != '=' ||
        !IsAbsoluteHostPath(std::string_view(entry).substr(2))) {
      continue;
    }
    char letter = entry[0];
    if (letter >= 'a' && letter <= 'z') letter = letter - 'a' + 'A';
    if (letter < 'A' || letter > 'Z') continue;
    DriveMapping mapping{letter, NormalRoot(entry.substr(2))};
    auto same = std::find_if(
        state.drives.begin(), state.drives.end(),
        [letter](const DriveMapping& d) { return d.letter == letter; });
    if (same != state.drives.end()) {
      *same = mapping;  // a later entry for a letter wins
    } else {
      state.drives.push_back(mapping);
    }
  }
  if (state.drives.empty()) state.drives = MachineDrives();
  std::sort(state.drives.begin(), state.drives.end(),
            [](const DriveMapping& a, const DriveMapping& b) {
              return a.letter < b.letter;
            });
}

const std::vector<DriveMapping>& Drives() {
  EnsureLoaded();
  return State().drives;
}

std::optional<std::string> DriveRoot(char letter) {
  if (letter >= 'a' && letter <= 'z') letter = letter - 'a' + 'A';
  for (const DriveMapping& d : Drives()) {
    if (d.letter == letter) return d.root;
  }
  return std::nullopt;
}

// Finds the drive holding the host's current directory and the rest of
// that directory below its root.
static char CurrentDriveAndRest(std::string* rest,
                                std::string* root_used = nullptr) {
  std::string cwd;
  if (CurrentFileSystem().CurrentDirectory(&cwd) < 0) return 0;
  char best = 0;
  size_t best_length = 0;
  for (const DriveMapping& d : Drives()) {
    for (const std::string& root : {d.root, CanonicalRoot(d.root)}) {
      auto below = HostPathBelow(root, cwd);
      if (!below) continue;
      if (best == 0 || root.size() > best_length) {
        best = d.letter;
        best_length = root.size();
        if (rest != nullptr) *rest = *below;
        if (root_used != nullptr) *root_used = root;
      }
    }
  }
  return best;
}

char CurrentDrive() { return CurrentDriveAndRest(nullptr); }

std::vector<std::string> CurrentDirectoryParts(char drive) {
  if (drive >= 'a' && drive <= 'z') drive = drive - 'a' + 'A';
  std::string rest;
  std::string dir;
  char current = CurrentDriveAndRest(&rest, &dir);
  if (current != 0 && current == drive) {
    // Each directory under its DOS name, as the directory above it lists it.
    std::vector<std::string> parts;
    for (const std::string& part : HostPathParts(rest)) {
      std::optional<std::string> dos =
          DosNameOfHostName(CurrentFileSystem(), dir, part);
      parts.push_back(dos ? *dos : FoldDosName(Utf8ToCp437(part)));
      dir = JoinHostPath(dir, part);
    }
    return parts;
  }
  if (drive < 'A' || drive > 'Z') return {};
  return State().directories[static_cast<size_t>(drive - 'A')];
}

void SetDriveDirectory(char drive, const std::vector<std::string>& parts) {
  if (drive >= 'a' && drive <= 'z') drive = drive - 'a' + 'A';
  if (drive < 'A' || drive > 'Z') return;
  EnsureLoaded();
  State().directories[static_cast<size_t>(drive - 'A')] = parts;
}

}  // namespace routepik
