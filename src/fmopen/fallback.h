// The host opener that gets a file fm-open does not route
// (ROUTEPIK_FALLBACK).
#ifndef ROUTEPIK_FMOPEN_FALLBACK_H_
#define ROUTEPIK_FMOPEN_FALLBACK_H_

#include <string>
#include <string_view>
#include <vector>

namespace routepik {

// The words of ROUTEPIK_FALLBACK's text, split at blanks (no quoting).
std::vector<std::string> FallbackWords(std::string_view text);

// Starts ROUTEPIK_FALLBACK on the file in place of fm-open. Returns only
// when it is not set (false) or cannot be started (true, *why says why).
bool RunFallback(const std::string& host_path, std::string* why);

}  // namespace routepik

#endif  // ROUTEPIK_FMOPEN_FALLBACK_H_
