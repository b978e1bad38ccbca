// Kinds of file: the one to three characters that name an association file
// (TXT names TXT.DAT, C names C.DAT), given on the command line as the kind
// itself or as a file name that gives it, as routepik takes it from the
// path of the file being opened (AssociationKind).
#ifndef ROUTEPIK_ASSOC_KIND_H_
#define ROUTEPIK_ASSOC_KIND_H_

#include <optional>
#include <string>
#include <string_view>

namespace routepik {

// Whether a text (CP437) has the form of a kind itself: one to three
// characters, none of them a dot or a separator.
bool IsKindText(std::string_view text);

// The kind (CP437, a to z folded to upper case) of a command-line word
// (UTF-8): a word of kind form (IsKindText) is the kind; anything else is a
// file name, whose kind routepik takes as AssociationKind gives it
// (main.c gives C, readme.md MD, xmod MOD). nullopt, with the reason in
// *why, when the word has no CP437 form or its kind makes an association
// file name DOS refuses (notes. gives .DAT), so that routepik can never
// read one.
std::optional<std::string> KindOfWord(std::string_view word, std::string* why);

// Whether a file name found in the install directory (DOS spelling) is the
// association file of a kind: one to three characters, then ".DAT".
std::optional<std::string> KindOfFileName(std::string_view dos_name);

}  // namespace routepik

#endif  // ROUTEPIK_ASSOC_KIND_H_
