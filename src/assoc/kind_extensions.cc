#include "assoc/kind_extensions.h"

#include <optional>

#include "assoc/host_text_file.h"
#include "assoc/kind.h"
#include "assoc/mime_types.h"
#include "base/cp437.h"
#include "base/text_lines.h"
#include "host/environment.h"
#include "host/host_path.h"

namespace routepik {
namespace {

std::string LowerAscii(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

}  // namespace

void KindExtensions::AddMachineGlobs() {
  std::vector<std::string> dirs;
  std::string data_home = GetEnvironment("XDG_DATA_HOME").value_or("");
  if (data_home.empty()) {
    const std::string home = GetEnvironment("HOME").value_or("");
    if (!home.empty()) data_home = JoinHostPath(home, ".local/share");
  }
  if (!data_home.empty()) dirs.push_back(data_home);
  std::string data_dirs = GetEnvironment("XDG_DATA_DIRS").value_or("");
  if (data_dirs.empty()) data_dirs = "/usr/local/share:/usr/share";
  for (const std::string& dir : SplitNonEmpty(data_dirs, ':')) {
    dirs.push_back(dir);
  }
  ExtensionTypes types;
  for (const std::string& dir : dirs) {
    if (std::optional<std::string> text =
            ReadHostText(JoinHostPath(dir, "mime/globs2"))) {
      ReadGlobs2(*text, &types);
    }
  }
  for (const auto& [ext, unused] : types) Add(ext);
}

void KindExtensions::Add(const std::string& ext) {
  if (!IsPlainExtension(ext)) return;
  const std::string lower = LowerAscii(ext);
  std::string why;
  if (std::optional<std::string> kind = KindOfWord("." + lower, &why)) {
    by_kind_[*kind].insert(lower);
    known_.insert(lower);
  }
}

bool KindExtensions::Has(const std::string& ext) const {
  return known_.count(ext) != 0;
}

std::vector<std::string> KindExtensions::Of(const std::string& kind) const {
  const std::string own = LowerAscii(Cp437ToUtf8(kind));
  std::vector<std::string> exts;
  auto found = by_kind_.find(kind);
  if (found == by_kind_.end() || found->second.count(own) != 0) {
    exts.push_back("." + own);
  }
  if (found == by_kind_.end()) return exts;
  for (const std::string& ext : found->second) {
    if (ext != own) exts.push_back("." + ext);
  }
  return exts;
}

}  // namespace routepik
