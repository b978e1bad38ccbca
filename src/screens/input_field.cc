#include "screens/input_field.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "console/key_wait.h"
#include "console/screen.h"

namespace routepik {
namespace {

constexpr char kFill = static_cast<char>(250);

enum class KeyAction { kEndEmpty, kIgnore, kDelete, kBell, kEnd, kAppend };

struct KeyRule {
  std::string_view key;
  KeyAction action;
};

using std::string_view_literals::operator""sv;

// The keys the field acts on, in the order they are tested.
constexpr KeyRule kKeyRules[] = {
    {"\t"sv, KeyAction::kEndEmpty},  // Tab
    {"\0G"sv, KeyAction::kIgnore},   // Home
    {"\0H"sv, KeyAction::kIgnore},   // Up
    {"\0I"sv, KeyAction::kIgnore},   // PgUp
    {"\0M"sv, KeyAction::kIgnore},   // Right
    {"\0Q"sv, KeyAction::kIgnore},   // PgDn
    {"\0P"sv, KeyAction::kIgnore},   // Down
    {"\0O"sv, KeyAction::kIgnore},   // End
    {"\b"sv, KeyAction::kDelete},    // Backspace
    {"\0K"sv, KeyAction::kDelete},   // Left
    {"\x1b"sv, KeyAction::kBell},    // Escape
    {"\r"sv, KeyAction::kEnd},       // Enter
};

// A text file's data ends at this character: typed into a program name or
// a directory, it would cut short the association file or script the text
// is written into, and everything behind it would be lost.
constexpr char kEndOfFileMark = 26;

KeyAction ActionOf(const std::string& key) {
  for (const KeyRule& rule : kKeyRules) {
    if (key == rule.key) return rule.action;
  }
  if (key.size() == 1 && key[0] == kEndOfFileMark) return KeyAction::kIgnore;
  // Any other extended key is ignored too: its two characters must never
  // reach the text, which callers write into files.
  return key.size() == 1 ? KeyAction::kAppend : KeyAction::kIgnore;
}

}  // namespace

std::string InputField(int16_t row, int16_t column, int16_t width,
                       const std::string& initial_text) {
  const auto size = static_cast<size_t>(std::max<int>(width, 0));
  const std::string fill(size, kFill);
  std::string text = initial_text.substr(0, size);

  SetColor(1, 11);
  MoveCursor(row, column);
  PrintLine(fill);
  MoveCursor(row, column);
  PrintLine(text);

  for (;;) {
    const std::string key = WaitForKey();
    switch (ActionOf(key)) {
      case KeyAction::kEndEmpty:
        return "";
      case KeyAction::kIgnore:
        break;
      case KeyAction::kDelete:
        if (!text.empty()) {
          text.pop_back();
          MoveCursor(row, column);
          PrintLine(fill);
          MoveCursor(row, column);
          PrintLine(text);
        }
        break;
      case KeyAction::kBell:
        SoundBell();
        break;
      case KeyAction::kEnd:
        return text;
      case KeyAction::kAppend:
        if (text.size() < size) {
          text += key;
          MoveCursor(row, column);
          PrintLine(text);
        }
        break;
    }
  }
}

}  // namespace routepik
