// The PC keyboard's codes: the scan codes of the extended keys, what Shift,
// Ctrl and Alt make of them, and the codes of Alt with a character key.
// One table for every backend that turns keys into key texts: the terminal
// decoder (key_decoder.h), which reads them from escape sequences, and the
// Windows console, which reads them from key events.
#ifndef ROUTEPIK_HOST_TERMINAL_PC_KEYS_H_
#define ROUTEPIK_HOST_TERMINAL_PC_KEYS_H_

#include <string>

namespace routepik {

// Ranked as the PC keyboard ranks them: the strongest one held decides.
enum class PcModifier { kNone, kShift, kCtrl, kAlt };

// The scan codes of the keys that have no character.
namespace pc_scan {
inline constexpr int kHome = 71, kUp = 72, kPgUp = 73, kLeft = 75, kRight = 77,
                     kEnd = 79, kDown = 80, kPgDn = 81, kInsert = 82,
                     kDelete = 83, kF1 = 59, kF10 = 68, kF11 = 133, kF12 = 134,
                     kBackTab = 15;
}  // namespace pc_scan

// The code of an extended key (its plain scan code) with a modifier; -1
// when the PC keyboard has none. Shift with a cursor or editing key is the
// key itself.
int PcModifiedScan(int scan, PcModifier modifier);

// The scan code of Alt with a character key, given the character it types
// unshifted or shifted (Alt wins over Shift), or with Backspace (8 or
// 127), Enter (13 or 10) or Tab (9); -1 when the PC has none.
int PcAltScan(unsigned char ch);

// The key text of an extended key: character 0 and the code.
std::string ExtendedKeyText(int scan);

}  // namespace routepik

#endif  // ROUTEPIK_HOST_TERMINAL_PC_KEYS_H_
