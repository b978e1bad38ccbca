// The extensions whose files route to each kind, for the list a person
// reads: those of the machine's MIME data (the plain globs of the
// mime/globs2 of each XDG data directory, read as they stand, without the
// desktop library) and those of the hook copies in the file-manager
// directory (the manual road's TXT.BAT).
#ifndef ROUTEPIK_ASSOC_KIND_EXTENSIONS_H_
#define ROUTEPIK_ASSOC_KIND_EXTENSIONS_H_

#include <map>
#include <set>
#include <string>
#include <vector>

namespace routepik {

class KindExtensions {
 public:
  // The globs of $XDG_DATA_HOME (~/.local/share) and of each directory of
  // $XDG_DATA_DIRS (/usr/local/share:/usr/share).
  void AddMachineGlobs();
  // An extension (without the dot, any case); one that gives no kind
  // routepik can read is passed over.
  void Add(const std::string& ext);

  // Whether the extension (lower case) is known already.
  bool Has(const std::string& ext) const;

  // The kind's extensions (lower case, each with its dot): the one of its
  // own letters first, the others in byte order. When none is known, the
  // kind's own letters, which a file's name ends in to route to it.
  std::vector<std::string> Of(const std::string& kind) const;

 private:
  std::map<std::string, std::set<std::string>> by_kind_;
  std::set<std::string> known_;
};

}  // namespace routepik

#endif  // ROUTEPIK_ASSOC_KIND_EXTENSIONS_H_
