#include "assoc/wiring.h"

#include <algorithm>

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

bool IsReservedHookExtension(const std::string& ext) {
  const std::string upper = FoldDosName(Utf8ToCp437(ext));
  return upper == "NEXT" || upper == "EXE" || upper == "COM" || upper == "BAT";
}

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

std::vector<std::string> WiredExtensions(
    const std::string& fm_host, const std::string& hook,
    const std::function<bool(const std::string&)>& asked) {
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
    const std::string ext =
        LowerAscii(Cp437ToUtf8(name.substr(0, name.size() - 4)));
    if (asked && !asked(ext)) continue;
    const std::optional<std::string> text =
        ReadHostText(JoinHostPath(fm_host, entry.host_name));
    if (text && *text == hook) exts.push_back(ext);
  }
  std::sort(exts.begin(), exts.end());
  return exts;
}

std::vector<std::string> HookCopyExtensions(
    CommandContext& c, const std::function<bool(const std::string&)>& asked) {
  const std::string& fm_host = c.dir().file_manager_host_dir;
  if (fm_host.empty()) return {};
  const std::optional<std::string> hook = HookOf(InstallDosOf(c));
  if (!hook) return {};
  return WiredExtensions(fm_host, *hook, asked);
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

void WireAfterAdd(CommandContext& c, const std::string& word,
                  const std::string& kind) {
  const std::string fm_dos = FmDosOf(c);
  const std::optional<std::string> ext = ExtensionOfWord(word);
  if (fm_dos.empty() || !ext) return;
  std::string why;
  const std::optional<std::string> ext_kind = KindOfWord("." + *ext, &why);
  if (!ext_kind || *ext_kind != kind) return;
  if (IsReservedHookExtension(*ext)) {
    c.out() << "Not wired: " << ShownText(BatNameOf(*ext))
            << " is no name for a copy of the hook script\n";
    return;
  }
  const std::string bat = HostFileIn(fm_dos, BatNameOf(*ext));
  const std::optional<std::string> hook = HookOf(InstallDosOf(c));
  if (!HostEntryExists(bat)) {
    if (!hook) {
      c.out() << "Not wired: no EXT.BAT in " << ShownText(InstallDosOf(c))
              << " to copy as " << ShownText(BatNameOf(*ext)) << "\n";
      return;
    }
    WriteHostText(bat, *hook);
    c.out() << "Wired ." << *ext << ": " << QuotedName(bat)
            << " routes its files to routepik\n";
    const std::string manifest_path = InitManifestPath();
    if (!manifest_path.empty() && HostEntryExists(manifest_path)) {
      InitManifest manifest = InitManifest::Load(manifest_path);
      manifest.Put({kMadeFile, ContentHash(*hook), bat});
      manifest.Put({kWiredByAdd, kind, bat});
      manifest.Save(manifest_path);
    }
  }
  if (hook) {
    const std::string manifest_path = InitManifestPath();
    if (!manifest_path.empty()) {
      UpdateListedRecipes(InitManifest::Load(manifest_path),
                          WiredExtensions(c.dir().file_manager_host_dir, *hook),
                          c.out());
    }
  }
}

void UnwireAfterRemove(CommandContext& c, const std::string& kind) {
  const std::string manifest_path = InitManifestPath();
  if (manifest_path.empty() || !HostEntryExists(manifest_path)) return;
  InitManifest manifest = InitManifest::Load(manifest_path);
  bool changed = false;
  const std::vector<ManifestItem> items = manifest.items();
  for (const ManifestItem& item : items) {
    if (item.what != kWiredByAdd || item.tag != kind) continue;
    const ManifestItem* made = manifest.Find(kMadeFile, item.path);
    const std::optional<std::string> text = ReadHostText(item.path);
    if (made != nullptr && text && ContentHash(*text) == made->tag) {
      CurrentFileSystem().Unlink(item.path);
      c.out() << "Unwired: removed " << QuotedName(item.path) << "\n";
    }
    manifest.Remove(kMadeFile, item.path);
    manifest.Remove(kWiredByAdd, item.path);
    changed = true;
  }
  if (!changed) return;
  manifest.Save(manifest_path);
  if (const std::optional<std::string> hook = HookOf(InstallDosOf(c))) {
    UpdateListedRecipes(manifest,
                        WiredExtensions(c.dir().file_manager_host_dir, *hook),
                        c.out());
  }
}

void ReportWiring(CommandContext& c) {
  for (const std::string& ext : HookCopyExtensions(c)) {
    std::string why;
    const std::optional<std::string> kind = KindOfWord("." + ext, &why);
    if (kind && !KindFileExists(c.dir().dos_path, *kind)) {
      c.out() << ShownText(BatNameOf(ext)) << ": " << ShownText(*kind)
              << ": taught at the next open (no " << ShownText(*kind)
              << ".DAT yet), or routepik-assoc add ." << ext
              << " PROGRAM adds one now\n";
    }
  }
}

}  // namespace routepik
