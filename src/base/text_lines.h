// The lines of a text held whole in memory, as the readers of small
// configuration files take them: ended by LF or CR LF, the last one with
// or without an end; the ends are not part of the lines.
#ifndef ROUTEPIK_BASE_TEXT_LINES_H_
#define ROUTEPIK_BASE_TEXT_LINES_H_

#include <string_view>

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

}  // namespace routepik

#endif  // ROUTEPIK_BASE_TEXT_LINES_H_
