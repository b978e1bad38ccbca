#include "assoc/wiring.h"

#include <algorithm>
#include <set>

#include "assoc/fm_recipe.h"
#include "assoc/host_text_file.h"
#include "assoc/kind.h"
#include "assoc/kind_file.h"
#include "assoc/terminal_text.h"
#include "base/console_text.h"
#include "base/cp437.h"
#include "base/dos_chars.h"
#include "base/failure.h"
#include "console/dos_name.h"
#include "host/dos_directory.h"
#include "host/drive_map.h"
#include "host/file_system.h"
#include "host/host_path.h"
#include "install/installer.h"
#include "openwith/association_file.h"

namespace routepik {
namespace {

constexpr char kBatSuffix[] = ".BAT";

std::string LowerAscii(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

std::string BatNameOf(const std::string& ext) {
  return FoldDosName(Utf8ToCp437(ext)) + kBatSuffix;
}

std::string InstallDosOf(CommandContext& c) { return c.dir().dos_path; }

std::string FmDosOf(CommandContext& c) {
  const std::string& fm_host = c.dir().file_manager_host_dir;
  return fm_host.empty() ? "" : DosPathOfHost(fm_host);
}

std::optional<std::string> HookOf(const std::string& install_dos) {
  try {
    return ReadHostText(HostFileIn(install_dos, "EXT.BAT"));
  } catch (const Failure&) {
    return std::nullopt;
  }
}

}  // namespace

std::string HookScriptText(const std::string& fm_dos,
                           const std::string& install_dos) {
  std::string text;
  for (const std::string& line : HookScriptLines(fm_dos, install_dos)) {
    text += line + "\r\n";
  }
  return text;
}

std::optional<std::string> PlainDosPathOf(const std::string& host_dir) {
  const DriveMapping* best = nullptr;
  std::string rest;
  for (const DriveMapping& d : Drives()) {
    const std::optional<std::string> below = HostPathBelow(d.root, host_dir);
    if (!below) continue;
    if (best == nullptr || d.root.size() > best->root.size()) {
      best = &d;
      rest = *below;
    }
  }
  if (best == nullptr) return std::nullopt;
  const std::vector<std::string> parts = HostPathParts(rest);
  if (parts.empty()) return std::nullopt;
  std::string dos = std::string(1, best->letter) + ":";
  for (const std::string& part : parts) {
    bool lossless = true;
    const std::string cp437 = Utf8ToCp437(part, &lossless);
    if (!lossless || IsHiddenHostName(part) || !IsDosNamePart(cp437) ||
        cp437.find_first_of(" %*?") != std::string::npos) {
      return std::nullopt;
    }
    dos += "\\" + FoldDosName(cp437);
  }
  return dos;
}

std::string HostFileIn(const std::string& dos_dir, const std::string& name) {
  return HostPathOf(FullDosPath(dos_dir + "\\" + name));
}

std::optional<std::string> ExtensionOfWord(const std::string& word) {
  std::string ext;
  if (!word.empty() && word.size() <= 3 &&
      word.find_first_of("./\\") == std::string::npos) {
    ext = word;
  } else {
    const size_t dot = word.rfind('.');
    if (dot == std::string::npos) return std::nullopt;
    ext = word.substr(dot + 1);
  }
  if (ext.empty() || ext.find_first_of("/\\*? ") != std::string::npos) {
    return std::nullopt;
  }
  return LowerAscii(ext);
}

std::vector<std::string> WiredExtensions(const std::string& fm_host,
                                         const std::string& hook) {
  std::vector<std::string> exts;
  std::vector<DosEntry> entries;
  if (ListDosDirectory(CurrentFileSystem(), fm_host, &entries) < 0) return exts;
  for (const DosEntry& entry : entries) {
    const std::string& name = entry.dos_name;
    // EXT.BAT that holds the hook routes .ext as any copy routes its
    // extension, also where it is the hook script itself.
    if (entry.hidden || name.size() <= 4 || !name.ends_with(kBatSuffix) ||
        name == "NEXT.BAT") {
      continue;
    }
    const std::optional<std::string> text =
        ReadHostText(JoinHostPath(fm_host, entry.host_name));
    if (text && *text == hook) {
      exts.push_back(LowerAscii(Cp437ToUtf8(name.substr(0, name.size() - 4))));
    }
  }
  std::sort(exts.begin(), exts.end());
  return exts;
}

void UpdateListedRecipes(const InitManifest& manifest,
                         const std::vector<std::string>& exts,
                         std::ostream& out) {
  for (const ManifestItem& item : manifest.items()) {
    if (item.what != kRecipeInFile) continue;
    const FileManagerRecipe* recipe = RecipeNamed(item.tag);
    if (recipe == nullptr || !recipe->lists_extensions) continue;
    const std::optional<std::string> text = ReadHostText(item.path);
    if (!text || !RecipeExtensions(*text)) continue;
    const std::string updated =
        WithRecipeBlock(*recipe, *text, RecipeBlock(*recipe, exts));
    if (updated == *text) continue;
    WriteHostText(item.path, updated);
    out << "Updated " << QuotedName(item.path) << ": " << recipe->restart
        << "\n";
  }
}

namespace {

// The extension a manifest item of add names: its batch file's name (the
// hook copy an earlier version made) without ".BAT", lower case.
std::string ExtensionOfWiredItem(const ManifestItem& item) {
  const std::string name = HostBaseNameOf(item.path);
  return LowerAscii(name.size() > 4 ? name.substr(0, name.size() - 4) : name);
}

// The extension lists of init's recipes that list them, with ext put in
// (or taken out); says on out which files changed.
void ListInRecipes(const InitManifest& manifest, const std::string& ext,
                   bool listed, std::ostream& out) {
  for (const ManifestItem& item : manifest.items()) {
    if (item.what != kRecipeInFile) continue;
    const FileManagerRecipe* recipe = RecipeNamed(item.tag);
    if (recipe == nullptr || !recipe->lists_extensions) continue;
    const std::optional<std::string> text = ReadHostText(item.path);
    if (!text) continue;
    std::optional<std::vector<std::string>> exts = RecipeExtensions(*text);
    if (!exts) continue;
    std::erase(*exts, ext);
    if (listed) exts->push_back(ext);
    std::sort(exts->begin(), exts->end());
    const std::string updated =
        WithRecipeBlock(*recipe, *text, RecipeBlock(*recipe, *exts));
    if (updated == *text) continue;
    WriteHostText(item.path, updated);
    out << "Updated " << QuotedName(item.path) << ": " << recipe->restart
        << "\n";
  }
}

}  // namespace

void WireAfterAdd(CommandContext& c, const std::string& word,
                  const std::string& kind) {
  const std::string fm_dos = FmDosOf(c);
  const std::optional<std::string> ext = ExtensionOfWord(word);
  if (fm_dos.empty() || !ext) return;
  std::string why;
  const std::optional<std::string> ext_kind = KindOfWord("." + *ext, &why);
  if (!ext_kind || *ext_kind != kind || IsReservedHookExtension(*ext)) return;
  // fm-open hands such a file to the install directory's hook script
  // itself: no copy of it is written, none can stand in a program's way.
  const std::string manifest_path = InitManifestPath();
  if (manifest_path.empty() || !HostEntryExists(manifest_path)) return;
  InitManifest manifest = InitManifest::Load(manifest_path);
  const std::string bat = HostFileIn(fm_dos, BatNameOf(*ext));
  ListInRecipes(manifest, *ext, true, c.out());
  manifest.Put({kWiredByAdd, kind, bat});
  manifest.Save(manifest_path);
}

void UnwireAfterRemove(CommandContext& c, const std::string& kind) {
  const std::string manifest_path = InitManifestPath();
  if (manifest_path.empty() || !HostEntryExists(manifest_path)) return;
  InitManifest manifest = InitManifest::Load(manifest_path);
  bool changed = false;
  const std::optional<std::string> hook = HookOf(InstallDosOf(c));
  const std::vector<ManifestItem> items = manifest.items();
  for (const ManifestItem& item : items) {
    if (item.what != kWiredByAdd || item.tag != kind) continue;
    // A copy an earlier version of add wrote goes while it is as written.
    const ManifestItem* made = manifest.Find(kMadeFile, item.path);
    const std::optional<std::string> text = ReadHostText(item.path);
    if (made != nullptr && text && ContentHash(*text) == made->tag) {
      CurrentFileSystem().Unlink(item.path);
      c.out() << "Unwired: removed " << QuotedName(item.path) << "\n";
    }
    // A hook copy of the user's own keeps routing the extension.
    const std::optional<std::string> left = ReadHostText(item.path);
    if (!left || !hook || *left != *hook) {
      ListInRecipes(manifest, ExtensionOfWiredItem(item), false, c.out());
    }
    manifest.Remove(kMadeFile, item.path);
    manifest.Remove(kWiredByAdd, item.path);
    changed = true;
  }
  if (changed) manifest.Save(manifest_path);
}

void ReportWiring(CommandContext& c, const std::vector<std::string>& kinds) {
  const std::string& fm_host = c.dir().file_manager_host_dir;
  const std::optional<std::string> hook = HookOf(InstallDosOf(c));
  if (fm_host.empty() || !hook) return;
  const std::vector<std::string> exts = WiredExtensions(fm_host, *hook);
  std::set<std::string> routed;
  for (const std::string& ext : exts) {
    std::string why;
    const std::optional<std::string> kind = KindOfWord("." + ext, &why);
    if (!kind) continue;
    routed.insert(*kind);
    const KindFile f = c.Load(*kind);
    if (!f.exists) {
      c.out() << ShownText(BatNameOf(ext)) << ": " << ShownText(*kind)
              << ": taught at the next open (no " << ShownText(f.FileName())
              << " yet)\n";
    }
  }
  for (const std::string& kind : kinds) {
    if (routed.count(kind) == 0 && c.Load(kind).exists) {
      c.out() << ShownText(kind) << ".DAT: not routed from the file manager "
              << "(no copy of EXT.BAT for its extension in "
              << QuotedName(fm_host) << ")\n";
    }
  }
}

}  // namespace routepik
