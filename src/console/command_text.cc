#include "console/command_text.h"

#include "host/terminal/cp437.h"

namespace routepik {
namespace {

std::string& CommandTail() {
  static std::string tail;
  return tail;
}

}  // namespace

void SetCommandLine(const std::vector<std::string>& arguments) {
  std::string joined;
  for (size_t i = 0; i < arguments.size(); ++i) {
    if (i > 0) joined += ' ';
    joined += arguments[i];
  }
  CommandTail() = Utf8ToCp437(joined);
}

std::string GetCommandText() { return CommandTextOf(CommandTail()); }

std::string CommandTextOf(const std::string& cp437_tail) {
  std::string text = cp437_tail.substr(
      0, cp437_tail.find_first_of(std::string_view("\r\0", 2)));
  text.erase(0, text.find_first_not_of(' '));
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

}  // namespace routepik
