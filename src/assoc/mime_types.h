// The extensions of MIME types, as the machine's MIME data gives them: each
// XDG data directory's mime/globs2 ("weight:type:glob[:flags]", plain
// "*.ext" globs only) and /etc/mime.types ("type ext ext ..."). The
// desktop library can tell a type's programs but not its extensions, so
// these small readers are our own.
#ifndef ROUTEPIK_ASSOC_MIME_TYPES_H_
#define ROUTEPIK_ASSOC_MIME_TYPES_H_

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace routepik {

// Extension (lower case, without the dot) -> its MIME types, the likeliest
// first, each once.
using ExtensionTypes = std::map<std::string, std::vector<std::string>>;

// Adds the plain "*.ext" globs of a globs2 text, higher weights first;
// the types already known for an extension stay ahead. A glob with a
// wildcard or a dot after its "*." (`*.tar.gz`, whose kind is that of
// `.gz`), a type without a "/", and malformed lines are passed over.
void ReadGlobs2(std::string_view text, ExtensionTypes* into);

// Adds the extensions of a mime.types text ("#" starts a comment).
void ReadMimeTypes(std::string_view text, ExtensionTypes* into);

// Whether an extension is one a kind can come from: one or more
// characters, none of them a dot, a separator, a wildcard or a blank.
bool IsPlainExtension(std::string_view ext);

}  // namespace routepik

#endif  // ROUTEPIK_ASSOC_MIME_TYPES_H_
