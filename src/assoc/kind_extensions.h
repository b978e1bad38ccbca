// The extensions whose files route to each kind, for the list a person
// reads: those of the machine's MIME data (the plain globs of the
// mime/globs2 of each XDG data directory, read as they stand, without the
// desktop library), those of the hook copies in the file-manager
// directory (the manual road's TXT.BAT) and, on Windows, those the
// registry's classes name.
#ifndef ROUTEPIK_ASSOC_KIND_EXTENSIONS_H_
#define ROUTEPIK_ASSOC_KIND_EXTENSIONS_H_

#include <map>
#include <set>
#include <string>
#include <vector>

namespace routepik {

class KindExtensions {
 public:
  // Only the extensions of these kinds (CP437) are kept. With
  // short_name_kinds (Windows), an extension longer than three letters
  // routes to two kinds: that of its long name (.jpeg to PEG) and that of
  // the short name a volume gives a long name (PHOTO2~1.JPE to JPE).
  explicit KindExtensions(const std::vector<std::string>& kinds,
                          bool short_name_kinds = false);

  // The plain globs ("*.ext") of $XDG_DATA_HOME (~/.local/share) and of
  // each directory of $XDG_DATA_DIRS (/usr/local/share:/usr/share).
  void AddMachineGlobs();
  // The extensions of the classes of the registry installed
  // (host/registry.h), HKEY_CURRENT_USER's and HKEY_LOCAL_MACHINE's; none
  // on a host without one.
  void AddRegistryClasses();
  // An extension (without the dot, any case); one that gives no kind
  // routepik can read is passed over.
  void Add(const std::string& ext);

  // Whether Add would keep the extension (lower case) and it is not known
  // yet.
  bool Wants(const std::string& ext) const;

  // The kind's extensions (lower case, each with its dot): the one of its
  // own letters first, the others in byte order. When none is known, the
  // kind's own letters, which a file's name ends in to route to it.
  std::vector<std::string> Of(const std::string& kind) const;

 private:
  // The kind of an extension (lower case) when it is one of the kinds
  // kept; "".
  std::string KeptKindOf(const std::string& lower) const;
  // The kinds kept that an extension (lower case) routes to.
  std::vector<std::string> KeptKindsOf(const std::string& lower) const;

  std::map<std::string, std::set<std::string>> by_kind_;
  std::set<std::string> known_;
  std::set<std::string> kinds_;
  bool short_name_kinds_;
};

}  // namespace routepik

#endif  // ROUTEPIK_ASSOC_KIND_EXTENSIONS_H_
