// The extensions of MIME types, as the machine's MIME data gives them: each
// XDG data directory's mime/globs2 ("weight:type:glob[:flags]", plain
// "*.ext" globs only) and /etc/mime.types ("type ext ext ..."); and how
// types stand to each other, from the same directories' mime/aliases
// ("alias type") and mime/subclasses ("type parent"). The desktop library
// can tell a type's programs but not its extensions, so these small
// readers are our own.
#ifndef ROUTEPIK_ASSOC_MIME_TYPES_H_
#define ROUTEPIK_ASSOC_MIME_TYPES_H_

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace routepik {

// The weight of a glob that names none, as the MIME database has it.
constexpr long kDefaultGlobWeight = 50;

// A type an extension is given, and how likely it is against the types of
// other extensions: the glob's weight (a mime.types entry has weight 0,
// below the database's own globs), then the place in the data as read.
struct ExtensionType {
  std::string type;
  long weight = kDefaultGlobWeight;
  size_t order = 0;
  bool operator==(const ExtensionType&) const = default;
};

// Extension (lower case, without the dot) -> its MIME types, the likeliest
// first, each once.
using ExtensionTypes = std::map<std::string, std::vector<ExtensionType>>;

// Whether one extension's type is commoner than another's: the higher
// weight, then the earlier place.
bool IsCommoner(const ExtensionType& a, const ExtensionType& b);

// The other names of types and the types each is a subclass of. Types are
// looked up regardless of case and given back as the data writes them.
struct TypeRelations {
  // An alias (lower case) -> the type it names.
  std::map<std::string, std::string> type_of_alias;
  // A type (lower case) -> its aliases, in the order read.
  std::map<std::string, std::vector<std::string>> aliases;
  // A type (lower case) -> the types it is a subclass of, in the order read.
  std::map<std::string, std::vector<std::string>> parents;
};

// Adds the plain "*.ext" globs of a globs2 text, higher weights first;
// the types already known for an extension stay ahead. A glob with a
// wildcard or a dot after its "*." (`*.tar.gz`, whose kind is that of
// `.gz`), a type without a "/", and malformed lines are passed over.
void ReadGlobs2(std::string_view text, ExtensionTypes* into);

// Adds the extensions of a mime.types text ("#" starts a comment).
void ReadMimeTypes(std::string_view text, ExtensionTypes* into);

// Adds the lines of an aliases text ("alias type"); an alias already
// known keeps its first type. Lines that are not two MIME types are passed
// over.
void ReadAliases(std::string_view text, TypeRelations* into);

// Adds the lines of a subclasses text ("type parent"), each parent once.
void ReadSubclasses(std::string_view text, TypeRelations* into);

// The types whose programs a type takes, each once, nearest first: the type
// itself and its aliases (the type an alias names, then that type's other
// aliases), then the types it is a subclass of, transitively and breadth
// first, each followed by its own aliases. Only what the data says counts:
// no text/* is taken for a subclass of text/plain unless the data makes it
// one.
std::vector<std::string> TypeAndAncestors(const TypeRelations& relations,
                                          std::string_view type);

// Whether an extension is one a kind can come from: one or more
// characters, none of them a dot, a separator, a wildcard or a blank.
bool IsPlainExtension(std::string_view ext);

}  // namespace routepik

#endif  // ROUTEPIK_ASSOC_MIME_TYPES_H_
