#include "assoc/init_manifest.h"

#include <algorithm>

#include "assoc/host_text_file.h"
#include "host/environment.h"
#include "host/host_path.h"

namespace routepik {
namespace {

std::string XdgHome(const char* variable, const char* below_home) {
  const std::string set = GetEnvironment(variable).value_or("");
  if (!set.empty() && IsAbsoluteHostPath(set)) return set;
  const std::string home = GetEnvironment("HOME").value_or("");
  if (home.empty()) return "";
  return JoinHostPath(home, below_home);
}

}  // namespace

InitManifest InitManifest::Load(const std::string& path) {
  InitManifest manifest;
  const std::optional<std::string> text = ReadHostText(path);
  if (!text) return manifest;
  size_t start = 0;
  while (start < text->size()) {
    size_t end = text->find('\n', start);
    if (end == std::string::npos) end = text->size();
    const std::string line = text->substr(start, end - start);
    start = end + 1;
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
  for (const ManifestItem& item : items_) {
    text += item.what + "\t" + item.tag + "\t" + item.path + "\n";
  }
  WriteHostText(path, text);
}

void InitManifest::Put(const ManifestItem& item) {
  // A path with a line end or a tab could not be read back.
  if (item.path.find_first_of("\t\n") != std::string::npos) return;
  for (ManifestItem& had : items_) {
    if (had.what == item.what && had.path == item.path) {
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

void InitManifest::Remove(const std::string& what, const std::string& path) {
  std::erase_if(items_, [&](const ManifestItem& item) {
    return item.what == what && item.path == path;
  });
}

std::string InitDataDirectory() {
  const std::string data = XdgHome("XDG_DATA_HOME", ".local/share");
  return data.empty() ? "" : JoinHostPath(data, "routepik");
}

std::string ConfigurationHome() {
  return XdgHome("XDG_CONFIG_HOME", ".config");
}

std::string InitManifestPath() {
  const std::string data = InitDataDirectory();
  return data.empty() ? "" : JoinHostPath(data, "manifest");
}

}  // namespace routepik
