#include "host/terminal/console_keys_win32.h"

#include "base/cp437.h"
#include "host/terminal/pc_keys.h"

namespace routepik {
namespace {

struct VirtualKeyScan {
  WORD virtual_key;
  int scan;
};
// The keys without a character, by their virtual-key code.
constexpr VirtualKeyScan kExtendedKeys[] = {
    {VK_HOME, pc_scan::kHome},
    {VK_UP, pc_scan::kUp},
    {VK_PRIOR, pc_scan::kPgUp},
    {VK_LEFT, pc_scan::kLeft},
    {VK_RIGHT, pc_scan::kRight},
    {VK_END, pc_scan::kEnd},
    {VK_DOWN, pc_scan::kDown},
    {VK_NEXT, pc_scan::kPgDn},
    {VK_INSERT, pc_scan::kInsert},
    {VK_DELETE, pc_scan::kDelete},
    {VK_F1, 59},
    {VK_F2, 60},
    {VK_F3, 61},
    {VK_F4, 62},
    {VK_F5, 63},
    {VK_F6, 64},
    {VK_F7, 65},
    {VK_F8, 66},
    {VK_F9, 67},
    {VK_F10, 68},
    {VK_F11, pc_scan::kF11},
    {VK_F12, pc_scan::kF12},
};

bool IsModifierKey(WORD virtual_key) {
  switch (virtual_key) {
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
    case VK_LSHIFT:
    case VK_RSHIFT:
    case VK_LCONTROL:
    case VK_RCONTROL:
    case VK_LMENU:
    case VK_RMENU:
    case VK_CAPITAL:
    case VK_NUMLOCK:
    case VK_SCROLL:
    case VK_LWIN:
    case VK_RWIN:
      return true;
    default:
      return false;
  }
}

PcModifier ModifierOf(DWORD state) {
  const bool alt = (state & (LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED)) != 0;
  const bool ctrl = (state & (LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED)) != 0;
  // AltGr is Ctrl and the right Alt together, and types a character.
  if (alt && !(ctrl && (state & RIGHT_ALT_PRESSED) != 0)) {
    return PcModifier::kAlt;
  }
  if (ctrl) return PcModifier::kCtrl;
  if ((state & SHIFT_PRESSED) != 0) return PcModifier::kShift;
  return PcModifier::kNone;
}

// The text of one press; "" when the PC has none.
std::string KeyTextOf(const KEY_EVENT_RECORD& event) {
  const PcModifier modifier = ModifierOf(event.dwControlKeyState);
  for (const VirtualKeyScan& entry : kExtendedKeys) {
    if (entry.virtual_key != event.wVirtualKeyCode) continue;
    const int code = PcModifiedScan(entry.scan, modifier);
    return code < 0 ? "" : ExtendedKeyText(code);
  }
  const char16_t unit = static_cast<char16_t>(event.uChar.UnicodeChar);
  if (event.wVirtualKeyCode == VK_TAB && modifier == PcModifier::kShift) {
    return ExtendedKeyText(pc_scan::kBackTab);
  }
  if (modifier == PcModifier::kAlt) {
    // The character of the key without Alt, which the console often does
    // not give: a letter key's own virtual-key code is its capital.
    unsigned char ch = unit < 0x80 ? static_cast<unsigned char>(unit) : 0;
    const WORD vk = event.wVirtualKeyCode;
    if (ch == 0 && ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'))) {
      ch = static_cast<unsigned char>(vk);
    }
    if (ch == 0 && vk == VK_BACK) ch = 8;
    if (ch == 0 && vk == VK_RETURN) ch = 13;
    if (ch == 0 && vk == VK_TAB) ch = 9;
    const int scan = ch == 0 ? -1 : PcAltScan(ch);
    return scan < 0 ? "" : ExtendedKeyText(scan);
  }
  if (unit == 0) {
    // Ctrl+@ (Ctrl+2 on most layouts) is character 0 and 3, as on a PC.
    if (modifier == PcModifier::kCtrl && event.wVirtualKeyCode == '2') {
      return ExtendedKeyText(3);
    }
    return "";
  }
  // Backspace is 8 whatever the console gives (some send 127).
  if (event.wVirtualKeyCode == VK_BACK) return "\x08";
  if (unit >= 0xD800 && unit <= 0xDFFF) return "";  // no CP437 form
  const int code = Cp437CodeOf(unit);
  if (code < 0) return "";
  return std::string(1, static_cast<char>(code));
}

}  // namespace

void AppendKeyTexts(const KEY_EVENT_RECORD& event,
                    std::vector<std::string>* keys) {
  if (!event.bKeyDown || IsModifierKey(event.wVirtualKeyCode)) return;
  const std::string text = KeyTextOf(event);
  if (text.empty()) return;
  const WORD repeats = event.wRepeatCount > 0 ? event.wRepeatCount : 1;
  for (WORD i = 0; i < repeats; ++i) keys->push_back(text);
}

}  // namespace routepik
