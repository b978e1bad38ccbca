#include "assoc/kind_extensions.h"

#include <optional>

#include "assoc/host_text_file.h"
#include "assoc/kind.h"
#include "assoc/mime_types.h"
#include "base/cp437.h"
#include "base/text_lines.h"
#include "host/environment.h"
#include "host/host_path.h"
#include "host/registry.h"

namespace routepik {
namespace {

std::string LowerAscii(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// The extension of a plain glob line of globs2 ("weight:type:*.ext" and
// flags), or "".
std::string_view GlobExtension(std::string_view line) {
  if (line.empty() || line[0] == '#') return "";
  const size_t first = line.find(':');
  if (first == std::string_view::npos) return "";
  const size_t second = line.find(':', first + 1);
  if (second == std::string_view::npos) return "";
  std::string_view glob = line.substr(second + 1);
  glob = glob.substr(0, glob.find(':'));
  if (!glob.starts_with("*.")) return "";
  return glob.substr(2);
}

// The kind of a plain extension of ASCII letters as routepik takes it from
// a file name: the extension itself up to three characters, else its last
// three, upper-cased; "" for any other, which KindOfWord tells.
std::string QuickKindOf(std::string_view ext) {
  std::string kind(ext.substr(ext.size() > 3 ? ext.size() - 3 : 0));
  for (char& c : kind) {
    if (c >= 'a' && c <= 'z') {
      c = static_cast<char>(c - 'a' + 'A');
    } else if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) {
      return "";
    }
  }
  return kind;
}

}  // namespace

KindExtensions::KindExtensions(const std::vector<std::string>& kinds,
                               bool short_name_kinds)
    : kinds_(kinds.begin(), kinds.end()), short_name_kinds_(short_name_kinds) {}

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
  for (const std::string& dir : dirs) {
    if (std::optional<std::string> text =
            ReadHostText(JoinHostPath(dir, "mime/globs2"))) {
      ForEachLine(*text, [this](std::string_view line) {
        const std::string_view ext = GlobExtension(line);
        if (!ext.empty()) Add(std::string(ext));
      });
    }
  }
}

std::string KindExtensions::KeptKindOf(const std::string& lower) const {
  if (!IsPlainExtension(lower)) return "";
  std::string kind = QuickKindOf(lower);
  if (kind.empty()) {
    std::string why;
    kind = KindOfWord("." + lower, &why).value_or("");
  }
  return kinds_.count(kind) != 0 ? kind : "";
}

std::vector<std::string> KindExtensions::KeptKindsOf(
    const std::string& lower) const {
  std::vector<std::string> kinds;
  const std::string kind = KeptKindOf(lower);
  if (!kind.empty()) kinds.push_back(kind);
  if (short_name_kinds_ && lower.size() > 3 && IsPlainExtension(lower)) {
    const std::string short_kind = KeptKindOf(lower.substr(0, 3));
    if (!short_kind.empty() && short_kind != kind) kinds.push_back(short_kind);
  }
  return kinds;
}

void KindExtensions::AddRegistryClasses() {
  Registry& registry = CurrentRegistry();
  if (!registry.HasRegistry()) return;
  for (RegistryRoot root :
       {RegistryRoot::kCurrentUser, RegistryRoot::kLocalMachine}) {
    for (const std::string& key : registry.SubKeys(root, "Software\\Classes")) {
      if (key.size() >= 2 && key[0] == '.') Add(key.substr(1));
    }
  }
}

void KindExtensions::Add(const std::string& ext) {
  const std::string lower = LowerAscii(ext);
  const std::vector<std::string> kinds = KeptKindsOf(lower);
  if (kinds.empty()) return;
  for (const std::string& kind : kinds) by_kind_[kind].insert(lower);
  known_.insert(lower);
}

bool KindExtensions::Wants(const std::string& ext) const {
  return known_.count(ext) == 0 && !KeptKindsOf(ext).empty();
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
