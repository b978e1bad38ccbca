#include "assoc/init_windows.h"

#include <algorithm>

#include "assoc/host_text_file.h"
#include "assoc/terminal_text.h"
#include "base/console_text.h"
#include "base/cp437.h"
#include "base/dos_chars.h"
#include "base/host_error.h"
#include "host/drive_map.h"
#include "host/file_system.h"
#include "host/host_path.h"
#include "host/registry.h"

namespace routepik {
namespace {

constexpr char kCurrentUserPrefix[] = "HKCU\\";

std::string Noted(const std::string& key) { return kCurrentUserPrefix + key; }

std::string KeyOfNoted(const std::string& path) {
  return path.substr(std::string_view(kCurrentUserPrefix).size());
}

// The host directory and its parts, split at either slash.
std::vector<std::string> PartsOf(const std::string& path) {
  std::vector<std::string> parts;
  size_t at = 0;
  while (at <= path.size()) {
    size_t end = path.find_first_of("\\/", at);
    if (end == std::string::npos) end = path.size();
    if (end > at) parts.push_back(path.substr(at, end - at));
    at = end + 1;
  }
  return parts;
}

}  // namespace

bool InitOnWindows() { return CurrentRegistry().HasRegistry(); }

std::optional<std::string> WindowsDosPathOf(const std::string& host_dir) {
  const std::vector<std::string> parts = PartsOf(host_dir);
  if (parts.size() < 2 || parts[0].size() != 2 || parts[0][1] != ':') {
    return std::nullopt;
  }
  const char letter = static_cast<char>(parts[0][0] & ~0x20);
  if (letter < 'A' || letter > 'Z') return std::nullopt;
  FileSystem& fs = CurrentFileSystem();
  std::string dos(1, letter);
  dos += ":";
  std::string dir = std::string(1, letter) + ":\\";
  for (size_t i = 1; i < parts.size(); ++i) {
    const std::string& part = parts[i];
    bool lossless = true;
    const std::string cp437 = Utf8ToCp437(part, &lossless);
    std::string name;
    if (lossless && IsDosNamePart(cp437) && !IsHiddenHostName(part) &&
        cp437.find_first_of(" %*?") == std::string::npos) {
      name = FoldDosName(cp437);
    } else {
      std::string short_name;
      if (fs.ShortName(dir, part, &short_name) < 0 || short_name.empty()) {
        return std::nullopt;
      }
      name = FoldDosName(Utf8ToCp437(short_name));
    }
    dos += "\\" + name;
    dir = JoinHostPath(dir, part);
  }
  return dos;
}

std::string WindowsDriveMap() {
  std::string map;
  for (const DriveMapping& d : MachineDrives()) {
    if (!map.empty()) map += ';';
    map += std::string(1, d.letter) + "=" + std::string(1, d.letter) + ":\\";
  }
  return map;
}

std::string ExplorerVerbCommand() {
  std::string self;
  if (CurrentFileSystem().ResolveLinks(RunningProgramPath(), &self) != 0) {
    self = RunningProgramPath();
  }
  return "\"" + JoinHostPath(HostDirectoryOf(self), "fm-open.exe") +
         "\" \"%1\"";
}

bool PutExplorerVerb(InitManifest* manifest, const std::string& manifest_path,
                     bool dry, TextOut& out) {
  Registry& registry = CurrentRegistry();
  const std::string verb = kExplorerVerbKey;
  const std::string command_key = verb + "\\command";
  const std::string command = ExplorerVerbCommand();
  const std::pair<std::string, std::string> values[] = {
      {verb, kExplorerVerbName}, {command_key, command}};
  bool in_place = true;
  for (const auto& [key, value] : values) {
    in_place = in_place &&
               registry.Value(RegistryRoot::kCurrentUser, key, "") == value;
  }
  out << "Explorer: the verb \"" << kExplorerVerbName
      << "\" of every file, HKEY_CURRENT_USER\\" << command_key << ": ";
  if (in_place) {
    out << "in place\n";
    return false;
  }
  // A verb key that init did not make is the user's, and so is a value
  // changed since init set it: neither is written over, so that undo
  // leaves the registry as it was.
  std::string users;
  if (registry.KeyExists(RegistryRoot::kCurrentUser, verb) &&
      manifest->Find(kMadeRegistryKey, Noted(verb)) == nullptr) {
    users = "the key HKEY_CURRENT_USER\\" + verb +
            " is there already, not made by init";
  }
  for (const auto& [key, value] : values) {
    const std::optional<std::string> had =
        registry.Value(RegistryRoot::kCurrentUser, key, "");
    if (!users.empty() || !had || *had == value) continue;
    const ManifestItem* set = manifest->Find(kSetRegistryValue, Noted(key));
    if (set == nullptr || set->tag != ContentHash(*had)) {
      users = "HKEY_CURRENT_USER\\" + key + " holds \"" + *had +
              "\", which init did not set";
    }
  }
  if (!users.empty()) {
    out << "left as it is: " << users << " (with it gone, init puts in "
        << command << ")\n";
    return false;
  }
  out << (dry ? "would run " : "runs ") << command << "\n";
  if (dry) return true;
  auto note = [&](const ManifestItem& item) {
    const ManifestItem* had = manifest->Find(item.what, item.path);
    if (had == nullptr || !(*had == item))
      manifest->Append(item, manifest_path);
  };
  // The keys to make, outermost first, each noted before it is made.
  std::vector<std::string> missing;
  for (std::string key = command_key;
       key.find('\\') != std::string::npos &&
       !registry.KeyExists(RegistryRoot::kCurrentUser, key);
       key = key.substr(0, key.rfind('\\'))) {
    missing.insert(missing.begin(), key);
  }
  for (const std::string& key : missing) {
    note({kMadeRegistryKey, "-", Noted(key)});
  }
  for (const auto& [key, value] : values) {
    if (registry.Value(RegistryRoot::kCurrentUser, key, "") == value) continue;
    note({kSetRegistryValue, ContentHash(value), Noted(key)});
    const int rc =
        registry.SetValue(RegistryRoot::kCurrentUser, key, "", value);
    if (rc < 0) RaiseHostError(rc);
  }
  return true;
}

void UndoRegistryItems(const InitManifest& manifest, TextOut& out,
                       std::vector<std::string>* kept) {
  Registry& registry = CurrentRegistry();
  std::vector<const ManifestItem*> items;
  for (const ManifestItem& item : manifest.items()) {
    if ((item.what == kMadeRegistryKey || item.what == kSetRegistryValue) &&
        item.path.starts_with(kCurrentUserPrefix)) {
      items.push_back(&item);
    }
  }
  if (items.empty()) return;
  // The deepest key first; a key's value before the key.
  std::sort(items.begin(), items.end(),
            [](const ManifestItem* a, const ManifestItem* b) {
              if (a->path.size() != b->path.size()) {
                return a->path.size() > b->path.size();
              }
              return a->what == kSetRegistryValue && b->what != a->what;
            });
  // Keys holding a value of the user's stay, and those above them.
  std::vector<std::string> kept_keys;
  auto holds_kept = [&](const std::string& key) {
    return std::any_of(kept_keys.begin(), kept_keys.end(),
                       [&](const std::string& k) {
                         return k == key || k.starts_with(key + "\\");
                       });
  };
  for (const ManifestItem* item : items) {
    const std::string key = KeyOfNoted(item->path);
    if (item->what == kSetRegistryValue) {
      const std::optional<std::string> value =
          registry.Value(RegistryRoot::kCurrentUser, key, "");
      if (value && ContentHash(*value) != item->tag) {
        kept_keys.push_back(key);
        kept->push_back(QuotedName(item->path) +
                        ": changed by you since init set it");
      }
      continue;
    }
    if (holds_kept(key) ||
        !registry.KeyExists(RegistryRoot::kCurrentUser, key)) {
      continue;
    }
    if (!registry.SubKeys(RegistryRoot::kCurrentUser, key).empty()) {
      kept->push_back(QuotedName(item->path) + ": it holds keys of another's");
      kept_keys.push_back(key);
      continue;
    }
    if (registry.DeleteKey(RegistryRoot::kCurrentUser, key) == 0) {
      out << "Removed the registry key " << QuotedName(item->path) << "\n";
    }
  }
}

}  // namespace routepik
