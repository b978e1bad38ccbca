// A directory's host names (the input split at NUL bytes) through the DOS
// view: every name gets one DOS name that the rules accept as one part and
// a command line can carry, no two alike, each leading back to its own host
// name, whatever order the names come in.
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "console/dos_name.h"
#include "host/dos_directory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> names;
  std::string name;
  for (size_t i = 0; i <= size; ++i) {
    if (i == size || data[i] == 0) {
      // A directory holds each name once, never "", "." or "..".
      if (!name.empty() && name != "." && name != ".." &&
          name.find('/') == std::string::npos) {
        names.push_back(name);
      }
      name.clear();
    } else {
      name += static_cast<char>(data[i]);
    }
  }
  std::set<std::string> unique(names.begin(), names.end());
  names.assign(unique.rbegin(), unique.rend());  // handed over in reverse
  const std::vector<routepik::DosEntry> entries = routepik::DosEntriesOf(names);
  if (entries.size() != names.size()) std::abort();
  std::set<std::string> seen;
  for (const routepik::DosEntry& entry : entries) {
    const std::string& dos = entry.dos_name;
    if (!routepik::IsDosNamePart(dos)) std::abort();
    if (dos.find_first_of(" %*?\\/") != std::string::npos) std::abort();
    for (const char c : dos) {
      if (c >= 'a' && c <= 'z') std::abort();
    }
    if (!seen.insert(dos).second) std::abort();
    const routepik::DosEntry* found = routepik::FindDosEntry(entries, dos);
    if (found == nullptr || found->host_name != entry.host_name) std::abort();
  }
  return 0;
}
