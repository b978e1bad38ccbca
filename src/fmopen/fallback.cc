#include "fmopen/fallback.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "base/console_text.h"
#include "host/environment.h"
#include "host/process.h"

namespace routepik {

std::vector<std::string> FallbackWords(std::string_view text) {
  std::vector<std::string> words;
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = std::min(text.find(' ', at), text.size());
    if (end > at) words.emplace_back(text.substr(at, end - at));
    at = end + 1;
  }
  return words;
}

bool RunFallback(const std::string& host_path, std::string* why) {
  const std::optional<std::string> text = GetEnvironment("ROUTEPIK_FALLBACK");
  if (!text) return false;
  std::vector<std::string> words = FallbackWords(*text);
  if (words.empty()) return false;
  // A relative path that begins with "-" would be taken for an option.
  words.push_back(host_path[0] == '-' ? "./" + host_path : host_path);
  // An opener that comes back to fm-open (rifle matching the same rule)
  // ends there instead of going round.
  SetEnvironment("ROUTEPIK_FALLBACK", std::nullopt);
  std::fflush(nullptr);
  const std::string reason = RunInPlaceOfThisProcess(words);
  *why = "cannot start the fallback opener " + QuotedName(words[0]) + ": " +
         reason;
  return true;
}

}  // namespace routepik
