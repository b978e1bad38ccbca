// The DOS character rules, the vocabulary the console and the host layer
// both speak: how a name is folded, and which characters one name part
// may hold. Texts are CP437.
#ifndef ROUTEPIK_BASE_DOS_CHARS_H_
#define ROUTEPIK_BASE_DOS_CHARS_H_

#include <string>
#include <string_view>

namespace routepik {

// Letters a to z as A to Z, every other byte as it is: the folding of DOS
// names.
std::string FoldDosName(std::string_view name);

// Whether one part (a name between backslashes) passes the name rules: not
// empty, no refused character, no leading dot, at most one dot. Wildcards
// pass.
bool IsDosNamePart(std::string_view part);

}  // namespace routepik

#endif  // ROUTEPIK_BASE_DOS_CHARS_H_
