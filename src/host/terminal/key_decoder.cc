#include "host/terminal/key_decoder.h"

#include <array>
#include <charconv>

#include "base/cp437.h"
#include "host/terminal/pc_keys.h"

namespace routepik {
namespace {

struct ByteScan {
  unsigned char byte;
  int scan;
};

// Final bytes that name a cursor or function key, after "ESC [" and after
// "ESC O" alike.
constexpr std::array<ByteScan, 10> kKeyFinals = {{
    {'A', 72},
    {'B', 80},
    {'C', 77},
    {'D', 75},
    {'H', 71},
    {'F', 79},
    {'P', 59},
    {'Q', 60},
    {'R', 61},
    {'S', 62},
}};
// rxvt's arrows with a modifier: Shift after "ESC [", Ctrl after "ESC O".
constexpr std::array<ByteScan, 4> kRxvtModifiedArrows = {{
    {'a', 72},
    {'b', 80},
    {'c', 77},
    {'d', 75},
}};
// "ESC [ Z": Shift+Tab.
constexpr ByteScan kBackTab = {'Z', 15};

// "ESC [ n ~" (and rxvt's $ ^ @ finals): vt220 editing keys and function
// keys; 7 and 8 are rxvt's Home and End. 25 to 34 are what the Linux
// console and rxvt send for Shift+F3 to Shift+F10 (their Shift+F1 and
// Shift+F2 are F11 and F12).
struct NumberScan {
  int number;
  int scan;
  bool shifted;
};
constexpr std::array<NumberScan, 28> kCsiNumbers = {{
    {1, 71, false},  {2, 82, false},   {3, 83, false},   {4, 79, false},
    {5, 73, false},  {6, 81, false},   {7, 71, false},   {8, 79, false},
    {11, 59, false}, {12, 60, false},  {13, 61, false},  {14, 62, false},
    {15, 63, false}, {17, 64, false},  {18, 65, false},  {19, 66, false},
    {20, 67, false}, {21, 68, false},  {23, 133, false}, {24, 134, false},
    {25, 61, true},  {26, 62, true},   {28, 63, true},   {29, 64, true},
    {31, 65, true},  {32, 66, true},   {33, 67, true},   {34, 68, true},
}};

// "ESC O x" of the keypad in application mode: the character it stands for.
struct ByteChar {
  unsigned char byte;
  char ch;
};
constexpr std::array<ByteChar, 18> kSs3Keypad = {{
    {'M', 13},
    {'X', '='},
    {'j', '*'},
    {'k', '+'},
    {'l', ','},
    {'m', '-'},
    {'n', '.'},
    {'o', '/'},
    {'p', '0'},
    {'q', '1'},
    {'r', '2'},
    {'s', '3'},
    {'t', '4'},
    {'u', '5'},
    {'v', '6'},
    {'w', '7'},
    {'x', '8'},
    {'y', '9'},
}};

// Linux console "ESC [ [ x": F1 to F5.
constexpr std::array<ByteScan, 5> kLinuxFunctionKeys = {{
    {'A', 59},
    {'B', 60},
    {'C', 61},
    {'D', 62},
    {'E', 63},
}};

// The modifier of an xterm parameter (1 + Shift 1, Alt 2, Ctrl 4, Meta 8),
// ranked as the PC keyboard ranks them: Alt before Ctrl before Shift.
KeyDecoder::Modifier ModifierOfParameter(int parameter) {
  if (parameter < 2) return KeyDecoder::Modifier::kNone;
  int bits = parameter - 1;
  if (bits & (2 | 8)) return KeyDecoder::Modifier::kAlt;
  if (bits & 4) return KeyDecoder::Modifier::kCtrl;
  if (bits & 1) return KeyDecoder::Modifier::kShift;
  return KeyDecoder::Modifier::kNone;
}

// The stronger of two modifiers.
KeyDecoder::Modifier Stronger(KeyDecoder::Modifier a, KeyDecoder::Modifier b) {
  return static_cast<int>(a) > static_cast<int>(b) ? a : b;
}

// The numbers of CSI parameters "a;b;c"; an absent one is -1.
std::array<int, 3> Numbers(const std::string& params) {
  std::array<int, 3> numbers = {-1, -1, -1};
  size_t index = 0, start = 0;
  while (index < numbers.size() && start <= params.size()) {
    size_t end = params.find(';', start);
    if (end == std::string::npos) end = params.size();
    if (end > start) {
      int value = -1;
      std::from_chars(params.data() + start, params.data() + end, value);
      numbers[index] = value;
    }
    ++index;
    start = end + 1;
  }
  return numbers;
}

template <typename Table>
int ScanOf(const Table& table, unsigned char b) {
  for (const auto& entry : table) {
    if (entry.byte == b) return entry.scan;
  }
  return -1;
}

constexpr size_t kMaxParams = 16;
constexpr int kAltLeftBracketScan = 26;
constexpr int kAltOScan = 24;

}  // namespace

std::string KeyDecoder::NextKey() {
  if (keys_.empty()) return "";
  std::string key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

void KeyDecoder::PushExtended(int scan) { Push(ExtendedKeyText(scan)); }

void KeyDecoder::Feed(std::string_view bytes) {
  for (const char b : bytes) Step(static_cast<unsigned char>(b));
}

void KeyDecoder::Step(unsigned char b) {
  switch (state_) {
    case State::kGround:
      Ground(b);
      break;
    case State::kEsc:
      after_cr_ = false;
      if (b == '[') {
        StartSequence(State::kCsi, false);
      } else if (b == 'O') {
        StartSequence(State::kSs3, false);
      } else if (b == 0x1B) {
        state_ = State::kEscEsc;
      } else if (b > 0x20 && b < 0x7F) {
        state_ = State::kGround;
        int scan = PcAltScan(b);
        if (scan >= 0) PushExtended(scan);
      } else if (int scan = PcAltScan(b); scan >= 0) {
        state_ = State::kGround;
        PushExtended(scan);
        after_cr_ = b == '\r';
      } else {
        // A control byte or non-ASCII after ESC: the ESC was a key of its
        // own.
        state_ = State::kGround;
        Push("\x1b");
        Ground(b);
      }
      break;
    case State::kEscEsc:
      // rxvt's Alt with a cursor or function key: ESC, then the key's own
      // sequence. Anything else: the first ESC stood alone.
      if (b == '[') {
        StartSequence(State::kCsi, true);
      } else if (b == 'O') {
        StartSequence(State::kSs3, true);
      } else {
        Push("\x1b");
        state_ = State::kEsc;
        Step(b);
      }
      break;
    case State::kCsi:
      if (b == '[' && params_.empty() && !params_private_) {
        state_ = State::kCsiLinux;
      } else if (b >= 0x30 && b <= 0x3F) {
        if ((b > '9' && b != ';') || params_.size() >= kMaxParams) {
          params_private_ = true;
        } else {
          params_ += static_cast<char>(b);
        }
      } else if (b == '$') {
        EndCsi(b);  // rxvt's shifted editing keys end in $
      } else if (b >= 0x20 && b <= 0x2F) {
        params_private_ = true;  // intermediate bytes: nothing we know
      } else if (b >= 0x40 && b <= 0x7E) {
        EndCsi(b);
      } else {
        state_ = State::kGround;  // broken off: what came is dropped
        Ground(b);
      }
      break;
    case State::kCsiLinux:
      state_ = State::kGround;
      if (b >= 0x20 && b <= 0x7E) {
        int scan = ScanOf(kLinuxFunctionKeys, b);
        if (scan >= 0) PushExtended(scan);
      } else {
        Ground(b);
      }
      break;
    case State::kSs3:
      if ((b >= '0' && b <= '9') || b == ';') {
        if (params_.size() < kMaxParams) params_ += static_cast<char>(b);
      } else if (b >= 0x20 && b <= 0x7E) {
        EndSs3(b);
      } else {
        state_ = State::kGround;
        Ground(b);
      }
      break;
    case State::kUtf8:
      if ((b & 0xC0) != 0x80) {
        state_ = State::kGround;  // the character broke off: dropped
        Ground(b);
        break;
      }
      code_point_ = (code_point_ << 6) | (b & 0x3F);
      if (--utf8_left_ > 0) break;
      state_ = State::kGround;
      {
        static constexpr char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
        bool valid = code_point_ >= kMinimum[utf8_length_] &&
                     code_point_ <= 0x10FFFF &&
                     (code_point_ < 0xD800 || code_point_ > 0xDFFF);
        int code = valid ? Cp437CodeOf(code_point_) : -1;
        if (code >= 0) Push(std::string(1, static_cast<char>(code)));
      }
      break;
  }
}

void KeyDecoder::Ground(unsigned char b) {
  bool was_cr = after_cr_;
  after_cr_ = false;
  if (b == 0x1B) {
    state_ = State::kEsc;
  } else if (b == '\r') {
    Push("\r");
    after_cr_ = true;
  } else if (b == '\n') {
    if (!was_cr) Push("\r");
  } else if (b == 127 || b == 8) {
    Push("\b");
  } else if (b == 0) {
    PushExtended(3);
  } else if (b < 0x80) {
    Push(std::string(1, static_cast<char>(b)));
  } else if (charset_ == Charset::kLatin1) {
    int code = Cp437CodeOf(b);
    if (code >= 0) Push(std::string(1, static_cast<char>(code)));
  } else if (b >= 0xC2 && b <= 0xF4) {
    state_ = State::kUtf8;
    utf8_length_ = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
    utf8_left_ = utf8_length_ - 1;
    code_point_ = b & (0x7F >> utf8_length_);
  }
  // Any other byte from 0x80 up cannot start a character: dropped.
}

void KeyDecoder::StartSequence(State state, bool alt_prefix) {
  state_ = state;
  params_.clear();
  params_private_ = false;
  alt_prefix_ = alt_prefix;
}

void KeyDecoder::PushModified(int scan, Modifier modifier) {
  if (alt_prefix_) modifier = Modifier::kAlt;
  int code = PcModifiedScan(scan, modifier);
  if (code >= 0) PushExtended(code);
}

void KeyDecoder::EndCsi(unsigned char final_byte) {
  state_ = State::kGround;
  if (params_private_) return;
  const std::array<int, 3> numbers = Numbers(params_);
  if (final_byte == 'R' && expect_cursor_report_ && numbers[0] >= 1 &&
      numbers[1] >= 1 && numbers[2] < 0 && !alt_prefix_) {
    cursor_report_ = CursorReport{numbers[0], numbers[1]};
    return;
  }
  if (final_byte == '~' || final_byte == '$' || final_byte == '^' ||
      final_byte == '@') {
    // xterm gives the modifier as a second number; rxvt in the final:
    // $ Shift, ^ Ctrl, @ Ctrl and Shift.
    Modifier modifier = final_byte == '~'   ? ModifierOfParameter(numbers[1])
                        : final_byte == '$' ? Modifier::kShift
                                            : Modifier::kCtrl;
    if (numbers[2] >= 0) return;
    for (const auto& entry : kCsiNumbers) {
      if (entry.number == numbers[0]) {
        if (entry.shifted) modifier = Stronger(modifier, Modifier::kShift);
        PushModified(entry.scan, modifier);
        return;
      }
    }
    return;
  }
  // "ESC [ 1 ; 5 A" and friends: the first number is 1 (or absent), the
  // second the modifier.
  if (numbers[0] > 1 || numbers[2] >= 0) return;
  Modifier modifier = ModifierOfParameter(numbers[1]);
  int scan = ScanOf(kKeyFinals, final_byte);
  if (final_byte == kBackTab.byte) scan = kBackTab.scan;
  if (scan < 0) {
    scan = ScanOf(kRxvtModifiedArrows, final_byte);
    modifier = Stronger(modifier, Modifier::kShift);
  }
  if (scan < 0) return;
  PushModified(scan, modifier);
}

void KeyDecoder::EndSs3(unsigned char final_byte) {
  state_ = State::kGround;
  // Older xterms put the modifier alone before the final: "ESC O 5 P".
  const std::array<int, 3> numbers = Numbers(params_);
  const int parameter = numbers[1] >= 0 ? numbers[1] : numbers[0];
  if (int scan = ScanOf(kKeyFinals, final_byte); scan >= 0) {
    PushModified(scan, ModifierOfParameter(parameter));
    return;
  }
  if (int scan = ScanOf(kRxvtModifiedArrows, final_byte); scan >= 0) {
    PushModified(scan, Modifier::kCtrl);
    return;
  }
  if (alt_prefix_) return;  // the PC has no Alt code for these
  for (const auto& entry : kSs3Keypad) {
    if (entry.byte == final_byte) {
      Push(std::string(1, entry.ch));
      return;
    }
  }
}

std::optional<KeyDecoder::CursorReport> KeyDecoder::TakeCursorReport() {
  std::optional<CursorReport> report = cursor_report_;
  cursor_report_.reset();
  return report;
}

void KeyDecoder::Flush() {
  switch (state_) {
    case State::kGround:
      break;
    case State::kEsc:
      Push("\x1b");
      break;
    case State::kEscEsc:
      Push("\x1b");
      Push("\x1b");
      break;
    case State::kCsi:
      // "ESC [" and "ESC O" alone were Alt+[ and Alt+O (after an Escape of
      // its own when two ESCs came first); an unfinished sequence is
      // dropped whole.
      if (params_.empty() && !params_private_) {
        if (alt_prefix_) Push("\x1b");
        PushExtended(kAltLeftBracketScan);
      }
      break;
    case State::kSs3:
      if (params_.empty()) {
        if (alt_prefix_) Push("\x1b");
        PushExtended(kAltOScan);
      }
      break;
    case State::kCsiLinux:
    case State::kUtf8:
      break;
  }
  state_ = State::kGround;
}

std::vector<std::string> DecodeKeys(std::string_view bytes,
                                    KeyDecoder::Charset charset) {
  KeyDecoder decoder(charset);
  decoder.Feed(bytes);
  decoder.Flush();
  std::vector<std::string> keys;
  while (decoder.HasKey()) keys.push_back(decoder.NextKey());
  return keys;
}

}  // namespace routepik
