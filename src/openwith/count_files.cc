#include "openwith/count_files.h"

#include "console/dir_search.h"

namespace routepik {

uint32_t CountFiles(const std::string& pattern) {
  if (FindFirstFile(pattern).empty()) return 0;
  uint32_t count = 1;
  // FindNextFile must not be called once the search has yielded "".
  while (!FindNextFile().empty()) ++count;
  return count;
}

}  // namespace routepik
