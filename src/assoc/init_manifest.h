// What routepik-assoc init made, so that init --undo can take out what is
// still as it made it: one line an item, "WHAT<TAB>TAG<TAB>PATH", in
// $XDG_DATA_HOME/routepik/manifest (~/.local/share/routepik/manifest).
// WHAT is one of the kinds below; TAG is a content hash (ContentHash), a
// file manager's name or a kind, as WHAT says.
//
// init appends an item's line before it makes the thing (Append), so that
// an init stopped anywhere leaves a manifest of everything it made, and
// perhaps of one thing it did not get to make. A later line for the same
// item replaces the earlier one; a last line without its end (a write cut
// short) is no item, and is followed by the line "cut<TAB>-<TAB>-" when
// another is appended.
#ifndef ROUTEPIK_ASSOC_INIT_MANIFEST_H_
#define ROUTEPIK_ASSOC_INIT_MANIFEST_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace routepik {

// The kinds of items, and what TAG holds for each.
inline constexpr char kMadeDirectory[] = "dir";   // "-"
inline constexpr char kMadeFile[] = "file";       // its hash
inline constexpr char kMadeFmFile[] = "fmfile";   // its hash without block
inline constexpr char kRecipeInFile[] = "block";  // the file manager
inline constexpr char kMadeBackup[] = "backup";   // its hash
inline constexpr char kWiredByAdd[] = "wired";    // the kind (CP437)
// The install and file-manager directories, made by init or not.
inline constexpr char kInitPlace[] = "place";  // "install" or "fm"
// The settings file, made by init.
inline constexpr char kMadeSettings[] = "settings";  // "-"
// One setting init set in the settings file (SettingChange's tag).
inline constexpr char kSettingChanged[] = "setting";
// A file init made that a later command rewrote at the user's word:
// undo keeps it as one the user changed.
inline constexpr char kChangedByUser[] = "yours";  // "-"
// What init made under the path is gone again: every item of the path
// before this line is forgotten.
inline constexpr char kGone[] = "gone";  // "-"

struct ManifestItem {
  std::string what;
  std::string tag;
  std::string path;  // host path
  bool operator==(const ManifestItem&) const = default;
};

// A setting init gave a value: the hash of that value, and the value the
// file had before init first set it (nullopt: the name was not set).
struct SettingChange {
  std::string name;
  std::string set_hash;
  std::optional<std::string> earlier;
};
std::string SettingChangeTag(const SettingChange& change);
std::optional<SettingChange> SettingChangeOfTag(std::string_view tag);

class InitManifest {
 public:
  // The manifest at path; an empty one when there is none.
  static InitManifest Load(const std::string& path);
  // Writes it whole; raises the failure of the host error.
  void Save(const std::string& path) const;
  // Puts the item, and appends its line to the file at path (made when
  // missing) in one write, not synced: an init that ends there has its
  // line, a machine that goes down may not. Raises the failure of the
  // host error.
  void Append(const ManifestItem& item, const std::string& path);

  // Adds an item, or replaces the one of the same WHAT and PATH (and, for
  // a setting, name); kGone forgets the items of its path.
  void Put(const ManifestItem& item);
  const ManifestItem* Find(const std::string& what,
                           const std::string& path) const;
  // The setting item of a name in the settings file at path.
  const ManifestItem* FindSetting(const std::string& name,
                                  const std::string& path) const;
  void Remove(const std::string& what, const std::string& path);
  const std::vector<ManifestItem>& items() const { return items_; }
  bool empty() const { return items_.empty(); }

 private:
  std::vector<ManifestItem> items_;
  // Whether the file's last line lacks its end, which the next appended
  // line must not be joined to.
  bool open_line_ = false;
};

// Where init works unless told otherwise: the data directory
// ($XDG_DATA_HOME/routepik, else %LOCALAPPDATA%\routepik on Windows, else
// ~/.local/share/routepik), which also holds the manifest, and the
// configuration home ($XDG_CONFIG_HOME, else ~/.config) of the file
// managers' files. "" when HOME is unset too.
std::string InitDataDirectory();
std::string ConfigurationHome();
std::string InitManifestPath();

// Makes the data directory when it is missing, with the manifest in it
// holding a kMadeDirectory item for each directory made: they appear at
// once, by one rename of a temporary ".NAME.routepik-PID.new" made beside
// the outermost of them, so that no directory of init's is ever without
// its line. Puts those items into *manifest. Raises the failure of the
// host error.
void MakeDataDirectory(const std::string& data, InitManifest* manifest);
// Removes what an init stopped before that rename left; whether there was
// anything.
bool RemoveStoppedDataDirectory(const std::string& data);

// Notes in init's manifest, when there is one and it holds the file, that
// a command rewrote a file init made at the user's word (routepik-assoc
// reset): undo keeps it. Raises the failure of the host error.
void NoteChangedByUser(const std::string& host_path);

// The suffix of the one-time backup init keeps of a file manager's file
// before it first puts its recipe there.
inline constexpr char kBackupSuffix[] = ".routepik-backup";

}  // namespace routepik

#endif  // ROUTEPIK_ASSOC_INIT_MANIFEST_H_
