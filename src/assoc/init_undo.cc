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
#include "assoc/terminal_text.h"
#include "base/console_text.h"
#include "host/file_system.h"
#include "host/host_path.h"

namespace routepik {

int UndoInit(std::ostream& out) {
  const std::string data = InitDataDirectory();
  const std::string manifest_path = InitManifestPath();
  if (manifest_path.empty() || !HostEntryExists(manifest_path)) {
    out << "Nothing to undo: no manifest of init (" << QuotedName(manifest_path)
        << ").\n";
    return kDone;
  }
  InitManifest manifest = InitManifest::Load(manifest_path);
  FileSystem& fs = CurrentFileSystem();
  std::vector<std::string> kept;
  std::set<std::string> dirs_made;
  std::set<std::string> places;
  // The recipes first: their files may be init's own.
  for (const ManifestItem& item : manifest.items()) {
    if (item.what == kMadeDirectory) dirs_made.insert(item.path);
    if (item.what == kMadeDirectory || item.what == kInitPlace) {
      places.insert(item.path);
    }
    if (item.what != kRecipeInFile) continue;
    const std::optional<std::string> text = ReadHostText(item.path);
    if (!text) continue;
    const std::optional<std::string> without = WithoutRecipeBlock(*text);
    if (!without) continue;
    const ManifestItem* made = manifest.Find(kMadeFmFile, item.path);
    if (made != nullptr && ContentHash(*without) == made->tag) {
      fs.Unlink(item.path);
      out << "Removed " << QuotedName(item.path) << "\n";
    } else {
      WriteHostText(item.path, *without);
      out << "Took the recipe out of " << QuotedName(item.path) << "\n";
      const std::string backup = item.path + kBackupSuffix;
      const ManifestItem* made_backup = manifest.Find(kMadeBackup, backup);
      const std::optional<std::string> saved = ReadHostText(backup);
      if (made_backup != nullptr && saved && *saved == *without) {
        fs.Unlink(backup);
        out << "Removed its backup " << QuotedName(backup)
            << ": the file is as it was\n";
      } else if (saved) {
        kept.push_back(QuotedName(backup) + ": the backup of " +
                       QuotedName(item.path) + ", which has changed since");
      }
    }
  }
  int kinds = 0, hooks = 0;
  for (const ManifestItem& item : manifest.items()) {
    if (item.what != kMadeFile) continue;
    const std::optional<std::string> text = ReadHostText(item.path);
    if (!text) continue;
    if (ContentHash(*text) != item.tag) {
      kept.push_back(QuotedName(item.path) + ": changed since init made it");
      continue;
    }
    fs.Unlink(item.path);
    if (item.path.ends_with(".DAT")) {
      ++kinds;
    } else if (item.path.ends_with(".BAT") &&
               HostBaseNameOf(item.path) != "EXT.BAT") {
      ++hooks;
    } else {
      out << "Removed " << QuotedName(item.path) << "\n";
    }
  }
  if (kinds > 0) {
    out << "Removed " << kinds
        << (kinds == 1 ? " association file\n" : " association files\n");
  }
  if (hooks > 0) {
    out << "Removed " << hooks
        << (hooks == 1 ? " hook copy\n" : " hook copies\n");
  }
  // What is left in the directories init made is the user's.
  std::vector<std::string> dirs(places.begin(), places.end());
  std::sort(dirs.begin(), dirs.end(),
            [](const std::string& x, const std::string& y) {
              return x.size() > y.size();
            });
  auto holds_data = [&](const std::string& dir) {
    return dir == data || data.starts_with(dir + "/");
  };
  for (const std::string& dir : dirs) {
    if (holds_data(dir)) continue;
    std::vector<std::string> names;
    fs.ListDirectory(dir, &names);
    // The locks of association files are routepik's own, never the user's.
    for (const std::string& name : names) {
      if (name.starts_with(".") && name.ends_with(".DAT.lock")) {
        fs.Unlink(JoinHostPath(dir, name));
      }
    }
    // The launch script of the last open is no one's to keep.
    if (std::find(names.begin(), names.end(), "NEXT.BAT") != names.end()) {
      HostStat st;
      const std::string next = JoinHostPath(dir, "NEXT.BAT");
      if (fs.Stat(next, &st) == 0 && !st.read_only) fs.Unlink(next);
    }
    if (dirs_made.count(dir) > 0 && fs.RemoveDirectory(dir) == 0) continue;
    names.clear();
    fs.ListDirectory(dir, &names);
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
      if (name.starts_with(".") && name.ends_with(".lock")) continue;
      kept.push_back(QuotedName(JoinHostPath(dir, name)) +
                     ": not made by init (a taught kind, or yours)");
    }
  }
  fs.Unlink(manifest_path);
  for (const std::string& dir : dirs) {
    if (holds_data(dir) && dirs_made.count(dir) > 0) fs.RemoveDirectory(dir);
  }
  if (kept.empty()) {
    out << "Everything init made is gone.\n";
  } else {
    out << "Kept (" << kept.size() << "):\n";
    for (const std::string& k : kept) out << "  " << k << "\n";
  }
  return kDone;
}

}  // namespace routepik
