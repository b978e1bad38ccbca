// The number of ordinary files matching a path (wildcards allowed in its
// last part). Raises the directory search's failures.
#ifndef ROUTEPIK_OPENWITH_COUNT_FILES_H_
#define ROUTEPIK_OPENWITH_COUNT_FILES_H_

#include <cstdint>
#include <string>

namespace routepik {

uint32_t CountFiles(const std::string& pattern);

}  // namespace routepik

#endif  // ROUTEPIK_OPENWITH_COUNT_FILES_H_
