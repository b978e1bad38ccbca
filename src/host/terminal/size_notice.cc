#include "host/terminal/size_notice.h"

#include <algorithm>

namespace routepik {

std::vector<std::string> SmallTerminalNotice(int rows, int cols) {
  return {"This",
          "program",
          "needs",
          "a",
          "terminal",
          "of",
          "80 x 24;",
          "this",
          "one",
          "is",
          std::to_string(cols) + " x " + std::to_string(rows) + ".",
          "Please",
          "enlarge",
          "it.",
          "Escape",
          "quits."};
}

bool LeavesNotice(const std::string& key) {
  return key == "\x1b" || key == "q" || key == "Q" || key == "\x03";
}

std::vector<std::string> WrapWords(const std::vector<std::string>& words,
                                   int width) {
  const size_t limit = static_cast<size_t>(std::max(1, width));
  std::vector<std::string> wrapped;
  for (const std::string& word : words) {
    if (!wrapped.empty() && wrapped.back().size() + 1 + word.size() <= limit) {
      wrapped.back() += ' ';
      wrapped.back() += word;
    } else {
      wrapped.push_back(word.substr(0, limit));
    }
  }
  return wrapped;
}

}  // namespace routepik
