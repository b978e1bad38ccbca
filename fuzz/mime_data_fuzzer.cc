// Arbitrary MIME data and mailcap text: the readers of globs2, mime.types,
// aliases, subclasses and mailcap never fail, every extension they give is
// a plain one with at least one type, the walk from a type to its aliases
// and parents starts at the type and names each type once, and every
// command read becomes an entry whose fields the association file can
// hold, or a reason to leave it out.
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "assoc/entry_form.h"
#include "assoc/mailcap.h"
#include "assoc/mime_types.h"
#include "assoc/seeding.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  routepik::ExtensionTypes types;
  routepik::ReadGlobs2(text, &types);
  routepik::ReadMimeTypes(text, &types);
  for (const auto& [ext, list] : types) {
    if (!routepik::IsPlainExtension(ext) || list.empty()) std::abort();
    for (const routepik::ExtensionType& type : list) {
      if (type.type.find('/') == std::string::npos) std::abort();
    }
  }
  routepik::TypeRelations relations;
  routepik::ReadAliases(text, &relations);
  routepik::ReadSubclasses(text, &relations);
  for (const auto& [type, parents] : relations.parents) {
    const std::vector<std::string> walk =
        routepik::TypeAndAncestors(relations, type);
    if (walk.empty() || walk.front() != type) std::abort();
    std::set<std::string> once(walk.begin(), walk.end());
    if (once.size() != walk.size()) std::abort();
  }
  for (const routepik::MailcapEntry& entry : routepik::ReadMailcap(text)) {
    for (auto source : {routepik::CommandSource::kMailcap,
                        routepik::CommandSource::kDesktop}) {
      std::string why;
      const auto made = routepik::EntryOfCommand(entry.command, source, &why);
      if (made ? !routepik::EntryProblem(*made).empty() : why.empty()) {
        std::abort();
      }
    }
  }
  return 0;
}
