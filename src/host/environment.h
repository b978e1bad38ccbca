// The environment of the process. A name is found as the platform finds
// it: exactly as spelled on POSIX, whatever its case on Windows.
#ifndef ROUTEPIK_HOST_ENVIRONMENT_H_
#define ROUTEPIK_HOST_ENVIRONMENT_H_

#include <optional>
#include <string>
#include <string_view>

namespace routepik {

// The value of a variable; nullopt when it is not set.
std::optional<std::string> GetEnvironment(std::string_view name);
// Sets a variable, or with nullopt removes it, for this process and what
// it starts.
void SetEnvironment(std::string_view name,
                    const std::optional<std::string>& value);

}  // namespace routepik

#endif  // ROUTEPIK_HOST_ENVIRONMENT_H_
