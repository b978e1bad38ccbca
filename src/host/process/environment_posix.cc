/*
 * Reads, sets and removes environment variables; names are copied into strings because the C calls
 * need a terminating zero.
 */
#include <stdlib.h>

#include "host/environment.h"

namespace routepik {

std::optional<std::string> GetEnvironment(std::string_view name) {
  const char* value = ::getenv(std::string(name).c_str());
  // Unset gives nullopt; set but empty gives an empty string.
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

void SetEnvironment(std::string_view name,
                    const std::optional<std::string>& value) {
  const std::string key(name);
  if (value) {
    ::setenv(key.c_str(), value->c_str(), 1);
  } else {
    ::unsetenv(key.c_str());
  }
}

}  // namespace routepik
