#include "assoc/init_undo.h"

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "assoc/command_context.h"
#include "assoc/fm_recipe.h"
#include "assoc/host_text_file.h"
#include "assoc/init_manifest.h"
#include "assoc/init_windows.h"
#include "assoc/terminal_text.h"
#include "base/console_text.h"
#include "fmopen/helper_settings.h"
#include "host/file_replacement.h"
#include "host/file_system.h"
#include "host/host_path.h"
#include "host/process.h"

namespace routepik {
namespace {

constexpr char kChangedByYou[] = "changed by you since init made it";
constexpr char kNotMadeByInit[] = "not made by init (a taught kind, or yours)";

bool IsBlank(std::string_view text) {
  return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// One undo: what it removes, and what it keeps and says it kept.
class Undo {
 public:
  Undo(TextOut& out, InitManifest manifest, std::string data)
      : out_(out),
        fs_(CurrentFileSystem()),
        manifest_(std::move(manifest)),
        data_(std::move(data)) {}

  void TakeOutRecipes();
  void RemoveBackups();
  void RemoveMadeFiles();
  void PutSettingsBack();
  void RemoveTemporaries();
  void RemoveDirectories(const std::string& manifest_path);
  void RemoveRegistryItems() {
    std::vector<std::string> kept;
    UndoRegistryItems(manifest_, out_, &kept);
    for (const std::string& k : kept) kept_.push_back(k);
  }
  void Report() const;

 private:
  // Notes a path kept, once, with why.
  void Keep(const std::string& path, const std::string& why) {
    if (kept_paths_.insert(path).second) {
      kept_.push_back(QuotedName(path) + ": " + why);
    }
  }
  std::vector<const ManifestItem*> ItemsOf(const char* what) const {
    std::vector<const ManifestItem*> items;
    for (const ManifestItem& item : manifest_.items()) {
      if (item.what == what) items.push_back(&item);
    }
    return items;
  }
  // Whether a directory is one of routepik's own: the data directory and
  // the install and file-manager directories, whose every file is named
  // when it is kept. Others init made (~/.config) hold other programs'.
  bool IsRoutepiks(const std::string& dir) const {
    if (dir == data_) return true;
    for (const ManifestItem* item : ItemsOf(kInitPlace)) {
      if (item->path == dir) return true;
    }
    return false;
  }
  bool IsInitsDirectory(const std::string& dir) const {
    return IsRoutepiks(dir) || manifest_.Find(kMadeDirectory, dir) != nullptr;
  }
  void KeepTheRestOf(const std::string& dir);

  TextOut& out_;
  FileSystem& fs_;
  const InitManifest manifest_;
  const std::string data_;
  std::vector<std::string> kept_;
  std::set<std::string> kept_paths_;
};

void Undo::TakeOutRecipes() {
  for (const ManifestItem* item : ItemsOf(kRecipeInFile)) {
    const std::string& path = item->path;
    const HostTextToChange file = ReadHostTextToChange(path);
    if (!file.exists) continue;
    if (!file.text) {
      Keep(path, file.why + ": take its recipe out by hand");
      continue;
    }
    const ManifestItem* made = manifest_.Find(kMadeFmFile, path);
    switch (MarkersIn(*file.text)) {
      case RecipeMarkers::kBroken:
        Keep(path,
             "routepik's marker lines stand in it unbalanced or more than "
             "once: take its recipe out by hand");
        break;
      case RecipeMarkers::kNone:
        // The recipe is out already; a file init made is left as made.
        if (made != nullptr && ContentHash(*file.text) == made->tag) {
          fs_.Unlink(path);
          out_ << "Removed " << QuotedName(path) << "\n";
        }
        break;
      case RecipeMarkers::kOneBlock: {
        const std::string without = WithoutRecipeBlock(*file.text).value();
        if (made != nullptr && ContentHash(without) == made->tag) {
          fs_.Unlink(path);
          out_ << "Removed " << QuotedName(path) << "\n";
        } else {
          WriteHostText(path, without);
          out_ << "Took the recipe out of " << QuotedName(path) << "\n";
        }
        break;
      }
    }
  }
}

void Undo::RemoveBackups() {
  for (const ManifestItem* item : ItemsOf(kMadeBackup)) {
    const std::string& backup = item->path;
    const std::optional<std::string> saved = ReadHostText(backup);
    if (!saved) continue;
    if (ContentHash(*saved) != item->tag) {
      Keep(backup, kChangedByYou);
      continue;
    }
    const std::string file = backup.substr(
        0, backup.size() - std::string_view(kBackupSuffix).size());
    if (!backup.ends_with(kBackupSuffix)) continue;
    const std::optional<std::string> now = ReadHostText(file);
    if (now && *now == *saved) {
      fs_.Unlink(backup);
      out_ << "Removed its backup " << QuotedName(backup)
           << ": the file is as it was\n";
    } else {
      Keep(backup, "init's backup of a file that has changed since");
    }
  }
}

void Undo::RemoveMadeFiles() {
  int kinds = 0, hooks = 0;
  for (const ManifestItem* item : ItemsOf(kMadeFile)) {
    const std::string& path = item->path;
    if (!HostEntryExists(path)) continue;
    const std::optional<std::string> text = ReadHostText(path);
    if (!text || ContentHash(*text) != item->tag ||
        manifest_.Find(kChangedByUser, path) != nullptr) {
      Keep(path, kChangedByYou);
      continue;
    }
    fs_.Unlink(path);
    if (path.ends_with(".DAT")) {
      ++kinds;
    } else if (path.ends_with(".BAT") && HostBaseNameOf(path) != "EXT.BAT") {
      ++hooks;
    } else {
      out_ << "Removed " << QuotedName(path) << "\n";
    }
  }
  if (kinds > 0) {
    out_ << "Removed " << kinds
         << (kinds == 1 ? " association file\n" : " association files\n");
  }
  if (hooks > 0) {
    out_ << "Removed " << hooks
         << (hooks == 1 ? " hook copy\n" : " hook copies\n");
  }
}

void Undo::PutSettingsBack() {
  std::set<std::string> paths;
  for (const ManifestItem* item : ItemsOf(kSettingChanged)) {
    paths.insert(item->path);
  }
  for (const ManifestItem* item : ItemsOf(kMadeSettings)) {
    paths.insert(item->path);
  }
  for (const std::string& path : paths) {
    const HostTextToChange file = ReadHostTextToChange(path);
    if (!file.exists) continue;
    if (!file.text) {
      Keep(path, file.why + ": take init's settings out by hand");
      continue;
    }
    const auto settings = ParseHelperSettings(*file.text);
    std::string text = *file.text;
    std::vector<std::string> yours;
    for (const ManifestItem* item : ItemsOf(kSettingChanged)) {
      if (item->path != path) continue;
      const std::optional<SettingChange> change = SettingChangeOfTag(item->tag);
      if (!change) continue;
      const auto set =
          std::find_if(settings.begin(), settings.end(),
                       [&](const auto& s) { return s.first == change->name; });
      // Not there: init's line was taken out, or never written.
      if (set == settings.end()) continue;
      if (ContentHash(set->second) != change->set_hash) {
        yours.push_back(change->name);
        continue;
      }
      text = WithSetting(text, change->name, change->earlier);
    }
    const bool made = manifest_.Find(kMadeSettings, path) != nullptr;
    if (made && yours.empty() && IsBlank(text)) {
      fs_.Unlink(path);
      out_ << "Removed " << QuotedName(path) << "\n";
      continue;
    }
    if (text != *file.text) {
      WriteHostText(path, text);
      if (!made)
        out_ << "Put the earlier settings back into " << QuotedName(path)
             << "\n";
    }
    if (!yours.empty()) {
      std::string names;
      for (const std::string& name : yours) {
        names += (names.empty() ? "" : ", ") + name;
      }
      Keep(path, "you changed " + names + " since init set it");
    } else if (made) {
      Keep(path, "it holds lines of yours");
    }
  }
}

void Undo::RemoveTemporaries() {
  std::set<std::string> dirs_with_temporaries;
  for (const ManifestItem& item : manifest_.items()) {
    if (item.what == kMadeDirectory || item.what == kInitPlace) continue;
    std::vector<std::string> paths = {item.path};
    std::string resolved;
    if (fs_.ResolveLinks(item.path, &resolved) == 0 && resolved != item.path) {
      paths.push_back(resolved);
    }
    for (const std::string& path : paths) {
      const std::string dir = HostDirectoryOf(path);
      const std::string base = HostBaseNameOf(path);
      std::vector<std::string> names;
      if (fs_.ListDirectory(dir, &names) < 0) continue;
      for (const std::string& name : names) {
        if (IsWriteTemporaryOf(name, base)) fs_.Unlink(JoinHostPath(dir, name));
      }
    }
  }
  // The temporaries of a replacement (a kind, the program's copy) whose
  // process ended before it renamed them; this one has none of its own.
  const int64_t self = CurrentProcessId();
  for (const ManifestItem* item : ItemsOf(kInitPlace)) {
    std::vector<std::string> names;
    if (fs_.ListDirectory(item->path, &names) < 0) continue;
    for (const std::string& name : names) {
      const std::optional<int64_t> owner = TemporaryOwner(name);
      if (owner && (*owner == self || !ProcessMayExist(*owner))) {
        fs_.Unlink(JoinHostPath(item->path, name));
      }
    }
  }
}

void Undo::KeepTheRestOf(const std::string& dir) {
  std::vector<std::string> names;
  fs_.ListDirectory(dir, &names);
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    const std::string path = JoinHostPath(dir, name);
    if (name.starts_with(".") && name.ends_with(".lock")) continue;
    if (IsInitsDirectory(path) || kept_paths_.count(path) > 0) continue;
    Keep(path, kNotMadeByInit);
  }
}

void Undo::RemoveDirectories(const std::string& manifest_path) {
  std::set<std::string> all;
  for (const ManifestItem& item : manifest_.items()) {
    if (item.what == kMadeDirectory || item.what == kInitPlace) {
      all.insert(item.path);
    }
  }
  std::vector<std::string> dirs(all.begin(), all.end());
  // The deepest first, so that a directory is empty when its turn comes.
  std::sort(dirs.begin(), dirs.end(),
            [](const std::string& x, const std::string& y) {
              return x.size() > y.size();
            });
  auto holds_data = [&](const std::string& dir) {
    return dir == data_ || data_.starts_with(dir + "/") ||
           data_.starts_with(dir + "\\");
  };
  for (const std::string& dir : dirs) {
    if (holds_data(dir)) continue;
    std::vector<std::string> names;
    fs_.ListDirectory(dir, &names);
    // The locks of association files are routepik's own, never the user's.
    for (const std::string& name : names) {
      if (name.starts_with(".") && name.ends_with(".DAT.lock")) {
        fs_.Unlink(JoinHostPath(dir, name));
      }
    }
    // The launch script of the last open is no one's to keep, unless it is
    // read-only: then it is the user's, as routepik keeps it.
    const ManifestItem* fm = nullptr;
    for (const ManifestItem* item : ItemsOf(kInitPlace)) {
      if (item->tag == "fm" && item->path == dir) fm = item;
    }
    if (fm != nullptr &&
        std::find(names.begin(), names.end(), "NEXT.BAT") != names.end()) {
      HostStat st;
      const std::string next = JoinHostPath(dir, "NEXT.BAT");
      if (fs_.Stat(next, &st) == 0 && st.regular && !st.read_only) {
        fs_.Unlink(next);
      }
    }
    if (manifest_.Find(kMadeDirectory, dir) != nullptr &&
        fs_.RemoveDirectory(dir) == 0) {
      continue;
    }
    if (IsRoutepiks(dir)) KeepTheRestOf(dir);
  }
  fs_.Unlink(manifest_path);
  for (const std::string& dir : dirs) {
    if (!holds_data(dir)) continue;
    if (manifest_.Find(kMadeDirectory, dir) != nullptr &&
        fs_.RemoveDirectory(dir) == 0) {
      continue;
    }
    if (dir == data_) KeepTheRestOf(dir);
  }
}

void Undo::Report() const {
  if (kept_.empty()) {
    out_ << "Everything init made is gone.\n";
    return;
  }
  out_ << "Kept (" << kept_.size() << "):\n";
  for (const std::string& k : kept_) out_ << "  " << k << "\n";
}

}  // namespace

int UndoInit(TextOut& out) {
  const std::string data = InitDataDirectory();
  const std::string manifest_path = InitManifestPath();
  if (manifest_path.empty() || !HostEntryExists(manifest_path)) {
    if (!data.empty() && RemoveStoppedDataDirectory(data)) {
      out << "Removed the directories an init stopped partway left for "
          << QuotedName(data) << "\nEverything init made is gone.\n";
      return kDone;
    }
    out << "Nothing to undo: no manifest of init (" << QuotedName(manifest_path)
        << ").\n";
    return kDone;
  }
  // The recipes first: their files may be init's own; then the backups,
  // which are removed only when their files are as they were.
  Undo undo(out, InitManifest::Load(manifest_path), data);
  undo.TakeOutRecipes();
  undo.RemoveRegistryItems();
  undo.RemoveBackups();
  undo.RemoveMadeFiles();
  undo.PutSettingsBack();
  undo.RemoveTemporaries();
  undo.RemoveDirectories(manifest_path);
  undo.Report();
  return kDone;
}

}  // namespace routepik
