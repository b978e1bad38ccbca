#include "assoc/init_manifest.h"

#include <algorithm>

#include "assoc/host_text_file.h"
#include "base/host_error.h"
#include "host/environment.h"
#include "host/file_system.h"
#include "host/host_path.h"

namespace routepik {
namespace {

constexpr char kManifestName[] = "manifest";
// The line that follows a line cut short, once more is appended.
constexpr char kCutShortLine[] = "cut\t-\t-";

// windows_place: Windows' own place of the user's files (LOCALAPPDATA),
// which holds no dot names, before the home's.
std::string XdgHome(const char* variable, const char* windows_place,
                    const char* below_home) {
  const std::string set = GetEnvironment(variable).value_or("");
  if (!set.empty() && IsAbsoluteHostPath(set)) return set;
  if (windows_place != nullptr) {
    const std::string place = GetEnvironment(windows_place).value_or("");
    if (!place.empty() && IsAbsoluteHostPath(place)) return place;
  }
  const std::string home = GetEnvironment("HOME").value_or("");
  if (home.empty()) return "";
  return JoinHostPath(home, below_home);
}

std::string LineOf(const ManifestItem& item) {
  return item.what + "\t" + item.tag + "\t" + item.path + "\n";
}

// A value of the settings file, written so that it holds no tab.
std::string Escaped(std::string_view value) {
  std::string out;
  for (char c : value) {
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\t') {
      out += "\\t";
    } else {
      out += c;
    }
  }
  return out;
}

std::string Unescaped(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size()) {
      ++i;
      out += text[i] == 't' ? '\t' : text[i];
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string SettingNameOf(const ManifestItem& item) {
  const std::optional<SettingChange> change = SettingChangeOfTag(item.tag);
  return change ? change->name : "";
}

bool SameItem(const ManifestItem& a, const ManifestItem& b) {
  if (a.what != b.what || a.path != b.path) return false;
  return a.what != kSettingChanged || SettingNameOf(a) == SettingNameOf(b);
}

void Write(FileSystem& fs, int fd, std::string_view data) {
  while (!data.empty()) {
    const int64_t put = fs.Write(fd, data.data(), data.size());
    if (put < 0) RaiseHostError(put);
    if (put == 0) RaiseHostError(HostError::kDiskFull);
    data.remove_prefix(static_cast<size_t>(put));
  }
}

// The temporaries of MakeDataDirectory beside `dir`, for its next part
// `name` toward the data directory.
std::vector<std::string> StoppedTemporaries(const std::string& dir,
                                            const std::string& name) {
  std::vector<std::string> found, names;
  if (CurrentFileSystem().ListDirectory(dir, &names) < 0) return found;
  for (const std::string& entry : names) {
    if (IsWriteTemporaryOf(entry, name)) {
      found.push_back(JoinHostPath(dir, entry));
    }
  }
  return found;
}

// Removes a temporary of MakeDataDirectory: its directories and the
// manifest, which is all it can hold.
void RemoveTemporaryTree(const std::string& dir) {
  FileSystem& fs = CurrentFileSystem();
  std::vector<std::string> names;
  fs.ListDirectory(dir, &names);
  for (const std::string& name : names) {
    const std::string path = JoinHostPath(dir, name);
    if (HostDirectoryExists(path)) {
      RemoveTemporaryTree(path);
    } else if (name == kManifestName) {
      fs.Unlink(path);
    }
  }
  fs.RemoveDirectory(dir);
}

}  // namespace

std::string SettingChangeTag(const SettingChange& change) {
  std::string tag = change.name + ":" + change.set_hash;
  if (change.earlier) tag += "=" + Escaped(*change.earlier);
  return tag;
}

std::optional<SettingChange> SettingChangeOfTag(std::string_view tag) {
  const size_t colon = tag.find(':');
  if (colon == std::string_view::npos || colon == 0) return std::nullopt;
  SettingChange change;
  change.name = std::string(tag.substr(0, colon));
  const std::string_view rest = tag.substr(colon + 1);
  const size_t equals = rest.find('=');
  change.set_hash = std::string(rest.substr(0, equals));
  if (equals != std::string_view::npos) {
    change.earlier = Unescaped(rest.substr(equals + 1));
  }
  return change;
}

InitManifest InitManifest::Load(const std::string& path) {
  InitManifest manifest;
  const std::optional<std::string> text = ReadHostText(path);
  if (!text) return manifest;
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text->size()) {
    const size_t end = text->find('\n', start);
    if (end == std::string::npos) {
      manifest.open_line_ = true;
      break;
    }
    lines.push_back(text->substr(start, end - start));
    start = end + 1;
  }
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line == kCutShortLine) continue;
    if (i + 1 < lines.size() && lines[i + 1] == kCutShortLine) continue;
    const size_t first = line.find('\t');
    if (first == std::string::npos) continue;
    const size_t second = line.find('\t', first + 1);
    if (second == std::string::npos) continue;
    manifest.Put({line.substr(0, first),
                  line.substr(first + 1, second - first - 1),
                  line.substr(second + 1)});
  }
  return manifest;
}

void InitManifest::Save(const std::string& path) const {
  std::string text;
  for (const ManifestItem& item : items_) text += LineOf(item);
  WriteHostText(path, text);
}

void InitManifest::Append(const ManifestItem& item, const std::string& path) {
  // A path with a line end or a tab could not be read back.
  if (item.path.find_first_of("\t\n") != std::string::npos) return;
  FileSystem& fs = CurrentFileSystem();
  ScopedFd fd(fs, fs.Open(path, OpenMode::kCreateOrAppend, 0644));
  if (!fd.valid()) RaiseHostError(fd.get(), MissingName::kDirectory);
  // A line cut short is ended, and marked as no item.
  Write(fs, fd.get(),
        (open_line_ ? std::string("\n") + kCutShortLine + "\n" : "") +
            LineOf(item));
  open_line_ = false;
  if (const int rc = fd.Close(); rc < 0) RaiseHostError(rc);
  Put(item);
}

void InitManifest::Put(const ManifestItem& item) {
  if (item.path.find_first_of("\t\n") != std::string::npos) return;
  if (item.what == kGone) {
    std::erase_if(
        items_, [&](const ManifestItem& had) { return had.path == item.path; });
    return;
  }
  for (ManifestItem& had : items_) {
    if (SameItem(had, item)) {
      had = item;
      return;
    }
  }
  items_.push_back(item);
}

const ManifestItem* InitManifest::Find(const std::string& what,
                                       const std::string& path) const {
  for (const ManifestItem& item : items_) {
    if (item.what == what && item.path == path) return &item;
  }
  return nullptr;
}

const ManifestItem* InitManifest::FindSetting(const std::string& name,
                                              const std::string& path) const {
  for (const ManifestItem& item : items_) {
    if (item.what == kSettingChanged && item.path == path &&
        SettingNameOf(item) == name) {
      return &item;
    }
  }
  return nullptr;
}

void InitManifest::Remove(const std::string& what, const std::string& path) {
  std::erase_if(items_, [&](const ManifestItem& item) {
    return item.what == what && item.path == path;
  });
}

std::string InitDataDirectory() {
  const std::string data =
      XdgHome("XDG_DATA_HOME", "LOCALAPPDATA", ".local/share");
  return data.empty() ? "" : JoinHostPath(data, "routepik");
}

std::string ConfigurationHome() {
  return XdgHome("XDG_CONFIG_HOME", nullptr, ".config");
}

std::string InitManifestPath() {
  const std::string data = InitDataDirectory();
  return data.empty() ? "" : JoinHostPath(data, kManifestName);
}

void MakeDataDirectory(const std::string& data, InitManifest* manifest) {
  if (HostDirectoryExists(data)) return;
  // The directories to make, outermost first.
  std::vector<std::string> missing;
  for (std::string dir = data; !HostDirectoryExists(dir);
       dir = HostDirectoryOf(dir)) {
    if (HostDirectoryOf(dir) == dir) {
      RaiseHostError(HostError::kNotFound, MissingName::kDirectory);
    }
    missing.insert(missing.begin(), dir);
  }
  const std::string& outermost = missing.front();
  const std::string temporary =
      JoinHostPath(HostDirectoryOf(outermost),
                   WriteTemporaryName(HostBaseNameOf(outermost)));
  FileSystem& fs = CurrentFileSystem();
  std::string below = temporary;
  for (size_t i = 0; i < missing.size(); ++i) {
    if (i > 0) below = JoinHostPath(below, HostBaseNameOf(missing[i]));
    if (const int rc = fs.MakeDirectory(below); rc < 0) {
      RaiseHostError(rc, MissingName::kDirectory);
    }
  }
  const std::string temporary_manifest = JoinHostPath(below, kManifestName);
  for (const std::string& dir : missing) {
    manifest->Append({kMadeDirectory, "-", dir}, temporary_manifest);
  }
  if (const int rc = fs.Rename(temporary, outermost); rc < 0) {
    RaiseHostError(rc, MissingName::kDirectory);
  }
}

bool RemoveStoppedDataDirectory(const std::string& data) {
  bool any = false;
  // The temporary stands beside the outermost directory that was missing,
  // which is missing still, or the first that is there.
  for (std::string dir = data;; dir = HostDirectoryOf(dir)) {
    const std::string parent = HostDirectoryOf(dir);
    if (parent == dir) break;
    for (const std::string& temporary :
         StoppedTemporaries(parent, HostBaseNameOf(dir))) {
      RemoveTemporaryTree(temporary);
      any = true;
    }
    if (HostDirectoryExists(dir)) break;
  }
  return any;
}

void NoteChangedByUser(const std::string& host_path) {
  const std::string path = InitManifestPath();
  if (path.empty() || !HostEntryExists(path)) return;
  InitManifest manifest = InitManifest::Load(path);
  if (manifest.Find(kMadeFile, host_path) == nullptr) return;
  manifest.Append({kChangedByUser, "-", host_path}, path);
}

}  // namespace routepik
