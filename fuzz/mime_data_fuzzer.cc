// Arbitrary MIME data and mailcap text: the readers of globs2, mime.types
// and mailcap never fail, every extension they give is a plain one with at
// least one type, and every command read becomes an entry whose fields the
// association file can hold, or a reason to leave it out.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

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
    for (const std::string& type : list) {
      if (type.find('/') == std::string::npos) std::abort();
    }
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
