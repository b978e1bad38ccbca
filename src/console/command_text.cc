#include "console/command_text.h"

#include "base/cp437.h"

namespace routepik {
namespace {

// What stands for a character the command line cannot carry: a control
// character, so that a path holding it fails the name rules.
constexpr char kUncarried = '\x1F';

std::string& CommandTail() {
  static std::string tail;
  return tail;
}

std::vector<std::string>& Arguments() {
  static std::vector<std::string> arguments;
  return arguments;
}

// UTF-8 as code page 437; false when a character could not be carried.
bool Cp437Of(const std::string& utf8, std::string* cp437) {
  bool whole = true;
  for (size_t at = 0; at < utf8.size();) {
    char32_t ch = 0;
    int code = -1;
    if (DecodeUtf8(utf8, &at, &ch)) {
      code = ch < 0x80 ? static_cast<int>(ch) : Cp437CodeOf(ch);
    }
    if (code < 0) {
      // A sequence cut short leaves `at` on the byte that broke it.
      *cp437 += kUncarried;
      whole = false;
    } else {
      *cp437 += static_cast<char>(code);
    }
  }
  return whole;
}

bool& Whole() {
  static bool whole = true;
  return whole;
}

}  // namespace

void SetCommandLine(const std::vector<std::string>& arguments) {
  std::string joined;
  for (size_t i = 0; i < arguments.size(); ++i) {
    if (i > 0) joined += ' ';
    joined += arguments[i];
  }
  std::string tail;
  Whole() = Cp437Of(joined, &tail);
  CommandTail() = std::move(tail);
  Arguments() = arguments;
}

bool CommandLineIsWhole() { return Whole(); }

std::string GetCommandText() { return CommandTextOf(CommandTail()); }

std::vector<std::string> CommandArguments() {
  std::vector<std::string> converted;
  for (const std::string& argument : Arguments()) {
    std::string cp437;
    Cp437Of(argument, &cp437);
    for (char& c : cp437) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    converted.push_back(std::move(cp437));
  }
  return converted;
}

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
