// The lines of a text held whole in memory, as the readers of small
// configuration files take them: ended by LF or CR LF, the last one with
// or without an end; the ends are not part of the lines.
#ifndef ROUTEPIK_BASE_TEXT_LINES_H_
#define ROUTEPIK_BASE_TEXT_LINES_H_

#include <string>
#include <string_view>
#include <vector>

namespace routepik {

// Calls visit(line) for each line of text, in order.
template <typename Visit>
void ForEachLine(std::string_view text, Visit visit) {
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    visit(line);
    start = end + 1;
  }
}

// The non-empty pieces of text between separators ("a::b:" gives a, b),
// as lists such as $XDG_DATA_DIRS and --only are read.
inline std::vector<std::string> SplitNonEmpty(std::string_view text,
                                              char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(separator, start);
    if (end == std::string_view::npos) end = text.size();
    if (end > start) parts.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

}  // namespace routepik

#endif  // ROUTEPIK_BASE_TEXT_LINES_H_
