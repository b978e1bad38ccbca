// DOS file patterns on one name: "*" and "?" as DOS matches them, on the
// name and the extension (the part after the dot) separately. "*" takes
// the rest of its side; "?" takes one character or none at the end of its
// side; a pattern without a dot matches only names without an extension
// ("*" finds "README", not "README.TXT"; "*.*" finds both).
#ifndef ROUTEPIK_CONSOLE_FILE_PATTERN_H_
#define ROUTEPIK_CONSOLE_FILE_PATTERN_H_

#include <string>
#include <string_view>

namespace routepik {

// Both texts in upper case (CP437); letters are compared as they stand.
bool MatchesFilePattern(std::string_view name, std::string_view pattern);

// A name made from a copy's destination pattern and the source name: "?"
// takes the source's character at its place, "*" the rest of the source's
// side ("*.BAK" on "SONG.MOD" gives "SONG.BAK").
std::string NameFromPattern(std::string_view source, std::string_view pattern);

}  // namespace routepik

#endif  // ROUTEPIK_CONSOLE_FILE_PATTERN_H_
