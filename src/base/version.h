#ifndef ROUTEPIK_BASE_VERSION_H_
#define ROUTEPIK_BASE_VERSION_H_

#include <string>
#include <string_view>

namespace routepik {

// The release of the programs ("1.1"): one number for the whole project,
// set by the build from its project version, the same in the programs,
// the manual pages and the package.
extern const char kVersion[];

// The line that `--version` prints: "PROGRAM (routepik) VERSION\n".
std::string VersionText(std::string_view program);

}  // namespace routepik

#endif  // ROUTEPIK_BASE_VERSION_H_
