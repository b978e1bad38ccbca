// What routepik-assoc init made, so that init --undo can take out what is
// still as it made it: one line an item, "WHAT<TAB>TAG<TAB>PATH", in
// $XDG_DATA_HOME/routepik/manifest (~/.local/share/routepik/manifest).
// WHAT is one of the kinds below; TAG is a content hash (ContentHash), a
// file manager's name or a kind, as WHAT says.
#ifndef ROUTEPIK_ASSOC_INIT_MANIFEST_H_
#define ROUTEPIK_ASSOC_INIT_MANIFEST_H_

#include <optional>
#include <string>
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

struct ManifestItem {
  std::string what;
  std::string tag;
  std::string path;  // host path
  bool operator==(const ManifestItem&) const = default;
};

class InitManifest {
 public:
  // The manifest at path; an empty one when there is none.
  static InitManifest Load(const std::string& path);
  // Writes it whole; raises the failure of the host error.
  void Save(const std::string& path) const;

  // Adds an item, or replaces the one of the same WHAT and PATH.
  void Put(const ManifestItem& item);
  const ManifestItem* Find(const std::string& what,
                           const std::string& path) const;
  void Remove(const std::string& what, const std::string& path);
  const std::vector<ManifestItem>& items() const { return items_; }
  bool empty() const { return items_.empty(); }

 private:
  std::vector<ManifestItem> items_;
};

// Where init works unless told otherwise: the data directory
// ($XDG_DATA_HOME/routepik, else ~/.local/share/routepik), which also
// holds the manifest, and the configuration home ($XDG_CONFIG_HOME, else
// ~/.config) of the file managers' files. "" when HOME is unset too.
std::string InitDataDirectory();
std::string ConfigurationHome();
std::string InitManifestPath();

// The suffix of the one-time backup init keeps of a file manager's file
// before it first puts its recipe there.
inline constexpr char kBackupSuffix[] = ".routepik-backup";

}  // namespace routepik

#endif  // ROUTEPIK_ASSOC_INIT_MANIFEST_H_
