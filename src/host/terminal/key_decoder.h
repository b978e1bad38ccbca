// Turns the bytes a terminal sends for its keys into key texts: one
// character for an ordinary key, character 0 and the PC scan code for an
// extended key.
//
// - Arrows, Home, End, PgUp, PgDn, Insert, Delete and F1 to F12 in the
//   forms xterm, vt220, the Linux console and rxvt send (CSI and SS3) give
//   character 0 and their scan code (Home 71, Up 72, PgUp 73, Left 75,
//   Right 77, End 79, Down 80, PgDn 81, Insert 82, Delete 83, F1 to F10 59
//   to 68, F11 133, F12 134); Shift+Tab gives 0 and 15.
// - With Ctrl, Alt or Shift they give the PC keyboard's own codes (Ctrl+Left
//   115, Alt+Up 152, Shift+F1 84, Ctrl+F1 94, Alt+F1 104, ...), decoded
//   from xterm's modifier parameter ("ESC [ 1 ; 5 D", "ESC [ 5 ; 5 ~",
//   "ESC O 5 P"), rxvt's finals and prefixes ("ESC O d", "ESC [ 5 ^",
//   "ESC [ 2 $", ESC before a key's sequence for Alt) and the Linux
//   console's shifted function keys ("ESC [ 25 ~" is Shift+F3), by the PC
//   keyboard's table (pc_keys.h). Alt wins
//   over Ctrl, Ctrl over Shift, as on a PC; Shift with a cursor or editing
//   key is the key itself. A combination the PC keyboard has no code for
//   is dropped.
// - CR gives 13, and so does LF (an LF right after a CR belongs to that CR,
//   so CR LF line ends are one Enter); 127 and 8 give 8 (Backspace); other
//   control bytes give themselves; byte 0 gives 0 and 3 (Ctrl+@).
// - ESC followed by a character is that Alt key (0 and its scan code:
//   letters, digits, punctuation, Backspace 14, Enter 28, Tab 165); a lone
//   ESC gives 27 once it is known nothing follows it.
// - UTF-8 becomes its CP437 code; a character with no CP437 code and
//   malformed bytes are dropped. In Latin-1 mode each byte from 128 up is
//   taken as that Latin-1 character.
// - An escape sequence the decoder does not know is swallowed whole: none
//   of its bytes is ever delivered as a key.
// - While a cursor position report is expected, "ESC [ row ; col R" is
//   taken as that report, not as a key (at other times the same bytes are
//   xterm's Ctrl+F3 and its kin).
//
// The decoder is pure: it never reads, sleeps or looks at a clock. A caller
// that sees EscPending() after the last byte it has waits a short while
// (about 30 ms) for more, and calls Flush() when none came.
#ifndef ROUTEPIK_HOST_TERMINAL_KEY_DECODER_H_
#define ROUTEPIK_HOST_TERMINAL_KEY_DECODER_H_

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/terminal/pc_keys.h"

namespace routepik {

class KeyDecoder {
 public:
  enum class Charset { kUtf8, kLatin1 };
  // Ranked as the PC keyboard ranks them: the strongest one held decides.
  using Modifier = PcModifier;
  struct CursorReport {
    int row, col;
  };

  // How long a caller waits after an ESC for the rest of a sequence.
  static constexpr int kEscDelayMs = 30;

  explicit KeyDecoder(Charset charset = Charset::kUtf8) : charset_(charset) {}

  void Feed(std::string_view bytes);
  // No more bytes are coming for now: a pending ESC becomes the Escape key
  // (or "ESC [" / "ESC O" Alt+[ / Alt+O), an unfinished sequence is
  // dropped, an unfinished UTF-8 character is dropped.
  void Flush();
  // True while the bytes fed so far end inside an escape sequence or a
  // UTF-8 character, so that more bytes may change their meaning.
  bool EscPending() const { return state_ != State::kGround; }

  bool HasKey() const { return !keys_.empty(); }
  size_t QueuedKeys() const { return keys_.size(); }

  // How many decoded keys a display lets wait: it reads no more input
  // while half of them wait, and then at most what fills the queue (a byte
  // gives at most one key), so that input waits in the kernel, not here.
  // A PC keyboard buffer holds 15; these few tens of KiB are plenty.
  static constexpr size_t kMaxQueuedKeys = 1024;
  // The number of bytes a display may read now (0: none).
  size_t Room() const {
    return keys_.size() >= kMaxQueuedKeys / 2 ? 0
                                              : kMaxQueuedKeys - keys_.size();
  }
  // The oldest decoded key text, "" when none.
  std::string NextKey();

  // Whether "ESC [ row ; col R" is a cursor position report now.
  void set_expect_cursor_report(bool expect) { expect_cursor_report_ = expect; }
  // The report that came while one was expected, once; nothing if none.
  std::optional<CursorReport> TakeCursorReport();

 private:
  enum class State {
    kGround,
    kEsc,       // after ESC
    kEscEsc,    // after ESC ESC
    kCsi,       // after ESC [
    kCsiLinux,  // after ESC [ [ (Linux console F1 to F5)
    kSs3,       // after ESC O
    kUtf8,      // inside a multi-byte UTF-8 character
  };

  void Step(unsigned char b);
  void Ground(unsigned char b);
  void StartSequence(State state, bool alt_prefix);
  void Push(std::string key) { keys_.push_back(std::move(key)); }
  void PushExtended(int scan);
  // The key's code with the modifier (Alt when the sequence came after an
  // ESC of its own); nothing when the PC has none.
  void PushModified(int scan, Modifier modifier);
  void EndCsi(unsigned char final_byte);
  void EndSs3(unsigned char final_byte);

  Charset charset_;
  State state_ = State::kGround;
  bool after_cr_ = false;
  // CSI and SS3 parameter bytes: digits and semicolons.
  std::string params_;
  bool params_private_ = false;  // a parameter byte other than digits and ;
  bool alt_prefix_ = false;      // the sequence came after an ESC of its own
  bool expect_cursor_report_ = false;
  std::optional<CursorReport> cursor_report_;
  // UTF-8 in progress.
  char32_t code_point_ = 0;
  int utf8_left_ = 0;
  int utf8_length_ = 0;
  std::deque<std::string> keys_;
};

// Feeds the bytes to a fresh decoder, flushes it and returns every key.
std::vector<std::string> DecodeKeys(
    std::string_view bytes,
    KeyDecoder::Charset charset = KeyDecoder::Charset::kUtf8);

}  // namespace routepik

#endif  // ROUTEPIK_HOST_TERMINAL_KEY_DECODER_H_
