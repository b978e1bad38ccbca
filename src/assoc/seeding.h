// Kinds seeded from the machine: the extensions of its MIME types
// (mime_types.h), each type's mailcap entries (mailcap.h) and desktop
// programs (host/desktop_programs.h), made into association entries as a
// teaching would write them.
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

struct SeededKind {
  std::string kind;                     // CP437, "TXT"
  std::string mime_type;                // its extensions' type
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

// Extensions of one to three characters give their kind; a longer one
// only when every extension that shares its last three characters has the
// same type (.jpeg and .mpeg would share PEG.DAT). A kind's entries: the
// default, then programs that run in a terminal, then the others, each
// once, at most kMaxEntries; what is left out, and why, is kept with it.
SeedResult SeedKinds(const SeedInput& input);

}  // namespace routepik

#endif  // ROUTEPIK_ASSOC_SEEDING_H_
