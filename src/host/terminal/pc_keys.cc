#include "host/terminal/pc_keys.h"

#include <array>
#include <string_view>

namespace routepik {
namespace {

struct ModifiedScan {
  int plain, shift, ctrl, alt;
};
constexpr ModifiedScan kModifiedScans[] = {
    {71, 71, 119, 151},    // Home
    {72, 72, 141, 152},    // Up
    {73, 73, 132, 153},    // PgUp
    {75, 75, 115, 155},    // Left
    {77, 77, 116, 157},    // Right
    {79, 79, 117, 159},    // End
    {80, 80, 145, 160},    // Down
    {81, 81, 118, 161},    // PgDn
    {82, 82, 146, 162},    // Insert
    {83, 83, 147, 163},    // Delete
    {59, 84, 94, 104},     // F1
    {60, 85, 95, 105},     // F2
    {61, 86, 96, 106},     // F3
    {62, 87, 97, 107},     // F4
    {63, 88, 98, 108},     // F5
    {64, 89, 99, 109},     // F6
    {65, 90, 100, 110},    // F7
    {66, 91, 101, 111},    // F8
    {67, 92, 102, 112},    // F9
    {68, 93, 103, 113},    // F10
    {133, 135, 137, 139},  // F11
    {134, 136, 138, 140},  // F12
    {15, 15, -1, -1},      // Shift+Tab
};

// The rows of the keyboard, unshifted then shifted, from the scan code of
// their first key.
struct AltRow {
  std::string_view chars;
  int first_scan;
};
constexpr AltRow kAltRows[] = {
    {"qwertyuiop", 16},
    {"QWERTYUIOP", 16},
    {"asdfghjkl", 30},
    {"ASDFGHJKL", 30},
    {"zxcvbnm", 44},
    {"ZXCVBNM", 44},
    {"1234567890-=", 120},
    {"!@#$%^&*()_+", 120},
    {"[]", 26},
    {"{}", 26},
    {";'`", 39},
    {":\"~", 39},
    {",./", 51},
    {"<>?", 51},
    {"\\", 43},
    {"|", 43},
};
// Alt with a control key: Backspace (DEL or BS), Enter (CR or LF), Tab.
struct ControlScan {
  unsigned char ch;
  int scan;
};
constexpr std::array<ControlScan, 5> kAltControls = {{
    {127, 14},
    {8, 14},
    {13, 28},
    {10, 28},
    {9, 165},
}};

}  // namespace

int PcModifiedScan(int scan, PcModifier modifier) {
  if (modifier == PcModifier::kNone) return scan;
  for (const ModifiedScan& entry : kModifiedScans) {
    if (entry.plain != scan) continue;
    switch (modifier) {
      case PcModifier::kShift:
        return entry.shift;
      case PcModifier::kCtrl:
        return entry.ctrl;
      case PcModifier::kAlt:
        return entry.alt;
      case PcModifier::kNone:
        break;
    }
  }
  return -1;
}

int PcAltScan(unsigned char ch) {
  for (const ControlScan& entry : kAltControls) {
    if (entry.ch == ch) return entry.scan;
  }
  if (ch <= 0x20 || ch >= 0x7F) return -1;
  for (const AltRow& row : kAltRows) {
    const size_t pos = row.chars.find(static_cast<char>(ch));
    if (pos != std::string_view::npos) {
      return row.first_scan + static_cast<int>(pos);
    }
  }
  return -1;
}

std::string ExtendedKeyText(int scan) {
  std::string key(1, '\0');
  key += static_cast<char>(scan);
  return key;
}

}  // namespace routepik
