// Kinds of file: the three characters that name an association file
// (TXT names TXT.DAT), given on the command line as the kind itself or as a
// file name whose last three characters give it, as routepik takes them
// from the path of the file being opened.
#ifndef ROUTEPIK_ASSOC_KIND_H_
#define ROUTEPIK_ASSOC_KIND_H_

#include <optional>
#include <string>
#include <string_view>

namespace routepik {

// The kind (CP437, a to z folded to upper case) of a command-line word
// (UTF-8): three characters without a dot and a separator are the kind;
// anything else is a file name, whose last three characters are its kind
// (of a name shorter than three, the separator before it in the path
// counts). nullopt, with the reason in *why, when the word has no CP437
// form or its kind makes an association file name DOS refuses (MAIN.C gives
// N.C.DAT), so that routepik can never read one.
std::optional<std::string> KindOfWord(std::string_view word, std::string* why);

// Whether a file name found in the install directory (DOS spelling) is the
// association file of a kind: three characters, then ".DAT".
std::optional<std::string> KindOfFileName(std::string_view dos_name);

}  // namespace routepik

#endif  // ROUTEPIK_ASSOC_KIND_H_
