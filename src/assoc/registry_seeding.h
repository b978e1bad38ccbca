// Kinds seeded from the registry's classes (host/registry.h), the Windows
// counterpart of the MIME data, mailcap and desktop entries: for each
// extension, from HKEY_CURRENT_USER's Software\Classes and then
// HKEY_LOCAL_MACHINE's, its ProgID's shell\open\command, the ProgIDs of its
// OpenWithProgids and the programs of its OpenWithList.
#ifndef ROUTEPIK_ASSOC_REGISTRY_SEEDING_H_
#define ROUTEPIK_ASSOC_REGISTRY_SEEDING_H_

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "assoc/entry_form.h"
#include "assoc/seeding.h"
#include "host/registry.h"

namespace routepik {

struct RegistrySeedInput {
  Registry* registry = nullptr;
  // The value of an environment variable, for the %VAR% of a command.
  std::function<std::optional<std::string>(const std::string&)> variable;
  // The short path of an existing host file (its every part that has a
  // short name as that), nullopt for none.
  std::function<std::optional<std::string>(const std::string&)> short_path;
  // When given, only these extensions (lower case) are seeded.
  std::optional<std::set<std::string>> only;
};

// The entry an open command of the registry gives, in three steps: its
// program as its short path (a bare name stays as it is, found on PATH);
// %1, %L and "%1" as the file's placement, and a command without them
// taking the file after its options; any other %VAR% expanded (%* is
// dropped). nullopt, with the reason for people in *why, for a command
// holding & | < > or ^ (the launch script would act on them), one naming
// a variable that is not set or another % code, one with options on both
// sides of the file, options longer than a teaching's 30-character field,
// or a program that is not there or keeps a blank.
std::optional<AssocEntry> EntryOfRegistryCommand(std::string_view command,
                                                 const RegistrySeedInput& input,
                                                 std::string* why);

// The kinds of an extension on Windows: the kind of its name
// (KindOfExtension, ".jpeg" -> PEG), and, for an extension longer than
// three letters, also that of the short name a volume gives a long name
// ("PHOTO2~1.JPE" -> JPE), its first three letters.
std::vector<std::string> WindowsKindsOfExtension(std::string_view ext);

// Every extension of the classes gives its kinds; a kind's entries are
// those of its extensions, in the order above, each once, at most
// kMaxEntries. A SeededKind's types name the ProgIDs; its sources say
// where each entry comes from ("registry").
SeedResult SeedKindsFromRegistry(const RegistrySeedInput& input);

// The input of this machine: its registry, environment and short names.
RegistrySeedInput MachineRegistrySeedInput();

}  // namespace routepik

#endif  // ROUTEPIK_ASSOC_REGISTRY_SEEDING_H_
