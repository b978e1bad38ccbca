// Kinds seeded from the machine: the extensions of its MIME types
// (mime_types.h), the mailcap entries (mailcap.h) and desktop programs
// (host/desktop_programs.h) of each type, its aliases and the types it is a
// subclass of, made into association entries as a teaching would write
// them.
#ifndef ROUTEPIK_ASSOC_SEEDING_H_
#define ROUTEPIK_ASSOC_SEEDING_H_

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "assoc/entry_form.h"
#include "assoc/mailcap.h"
#include "assoc/mime_types.h"
#include "host/desktop_programs.h"

namespace routepik {

// Where a command comes from, which decides what stands for the file:
// mailcap's %s, or the desktop's field codes %f %F %u %U.
enum class CommandSource { kMailcap, kDesktop };

// The entry a command gives, as the teaching dialog would take it: the
// program, then the options before or after the file (placement B or A),
// or the program alone (no placement); the file's code, alone or quoted
// alone, stands for the file. nullopt, with the reason for people in *why,
// for a command that needs a shell (a pipe, a redirection, quoting beyond
// the file, the file's code inside a word, other % codes, an assignment),
// names no file or names it twice, has options on both sides of the file,
// or has a program or options longer than the teaching's 30-character
// fields. The desktop's %i, %c and %k are dropped, as a launcher may.
std::optional<AssocEntry> EntryOfCommand(std::string_view command,
                                         CommandSource source,
                                         std::string* why);

// A command left out of a kind, and why.
struct LeftOut {
  std::string command;  // UTF-8, as written
  std::string source;   // "mailcap", "desktop"
  std::string why;
};

// One type of a kind, and the kind's extensions that give it.
struct KindType {
  std::string mime_type;
  std::vector<std::string> extensions;  // lower case
};

struct SeededKind {
  std::string kind;  // CP437, "TXT"
  // The types of its extensions, the commoner first; more than one where
  // extensions of several types share the kind (.html and .xhtml: TML).
  std::vector<KindType> types;
  std::vector<std::string> extensions;  // lower case, seeded ones only
  std::vector<AssocEntry> entries;      // at most kMaxEntries
  std::vector<std::string> sources;     // "mailcap" or "desktop", each entry's
  std::vector<LeftOut> left_out;
};

// An extension that gives no kind, and why.
struct SkippedExtension {
  std::string extension;
  std::string why;
};

struct SeedInput {
  ExtensionTypes extension_types;
  TypeRelations relations;
  std::vector<MailcapEntry> mailcap;
  // The desktop's programs of a type.
  std::function<std::vector<DesktopProgram>(const std::string&)> desktop;
  // Whether a program (as an entry names it) is installed.
  std::function<bool(const std::string&)> installed;
  // The shortest extension that is a kind of its own (3, or 1 where
  // routepik names the files of one- and two-letter extensions after them).
  size_t shortest_kind = 3;
  // When given, only these extensions (lower case) are seeded.
  std::optional<std::set<std::string>> only;
};

struct SeedResult {
  // In kind order: kinds with entries, and those whose every command was
  // left out (no entries).
  std::vector<SeededKind> kinds;
  std::vector<SkippedExtension> skipped;
};

// The kind of an extension: its own letters upper-cased when it is no
// longer than 3 (and not shorter than shortest_kind), else its last three;
// nullopt when that gives no association file name DOS takes.
std::optional<std::string> KindOfExtension(std::string_view ext,
                                           size_t shortest_kind);

// Each extension gives its kind, as KindOfExtension has it, with its
// likeliest type. A kind's entries are its types' programs, the type of the
// commoner extension first (IsCommoner: .jpeg before .mpeg in PEG.DAT when
// its glob weighs more); a type's programs are its own, then its aliases',
// then those of the types it is a subclass of (TypeAndAncestors); within
// one type, the default, then the programs that run in a terminal, then
// the others, mailcap's in the file's order. Each entry comes once, at its
// first place, at most kMaxEntries; what is left out, and why, is kept with
// the kind. The entries do not depend on input.only, which picks only the
// extensions seeded.
SeedResult SeedKinds(const SeedInput& input);

// A kind's types as a line names them, the commoner first:
// "text/html, application/xhtml+xml".
std::string TypesOfKind(const SeededKind& kind);

// Which types share a kind, each with its extensions, the commoner first:
// "text/html (.html), application/xhtml+xml (.xhtml .xht)"; empty for a
// kind of one type.
std::string SharingOfKind(const SeededKind& kind);

}  // namespace routepik

#endif  // ROUTEPIK_ASSOC_SEEDING_H_
