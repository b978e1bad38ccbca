#include "host/terminal/key_decoder.h"

#include <array>
#include <charconv>

#include "host/terminal/cp437.h"

namespace routepik {
namespace {

struct ByteScan {
  unsigned char byte;
  int scan;
};

// Final bytes of "ESC [ ..." that name a key by themselves. The lower-case
// arrows are rxvt's shifted ones.
constexpr std::array<ByteScan, 15> kCsiFinals = {{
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
    {'Z', 15},
    {'a', 72},
    {'b', 80},
    {'c', 77},
    {'d', 75},
}};

// "ESC [ n ~" (and rxvt's $ ^ @ finals): vt220 editing keys and function
// keys; 7 and 8 are rxvt's Home and End.
struct NumberScan {
  int number;
  int scan;
};
constexpr std::array<NumberScan, 20> kCsiNumbers = {{
    {1, 71},  {2, 82},  {3, 83},  {4, 79},  {5, 73},   {6, 81},   {7, 71},
    {8, 79},  {11, 59}, {12, 60}, {13, 61}, {14, 62},  {15, 63},  {17, 64},
    {18, 65}, {19, 66}, {20, 67}, {21, 68}, {23, 133}, {24, 134},
}};

// "ESC O x": cursor and function keys; the lower-case arrows are rxvt's
// Ctrl+arrows.
constexpr std::array<ByteScan, 14> kSs3Keys = {{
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
    {'a', 72},
    {'b', 80},
    {'c', 77},
    {'d', 75},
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

// Alt+key as the terminal sends it (ESC, then the key) and the PC scan code
// it has: the letter rows, the digit row, minus and equals.
constexpr std::string_view kAltRows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm",
                                         "1234567890-="};
constexpr int kAltFirstScan[] = {16, 30, 44, 120};

int AltScan(unsigned char b) {
  if (b >= 'A' && b <= 'Z') b = b - 'A' + 'a';
  for (int row = 0; row < 4; ++row) {
    auto pos = kAltRows[row].find(static_cast<char>(b));
    if (pos != std::string_view::npos) {
      return kAltFirstScan[row] + static_cast<int>(pos);
    }
  }
  return -1;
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

void KeyDecoder::PushExtended(int scan) {
  std::string key(1, '\0');
  key += static_cast<char>(scan);
  Push(std::move(key));
}

void KeyDecoder::Feed(std::string_view bytes) {
  for (unsigned char b : bytes) {
    switch (state_) {
      case State::kGround:
        Ground(b);
        break;
      case State::kEsc:
        after_cr_ = false;
        if (b == '[') {
          state_ = State::kCsi;
          params_.clear();
          params_private_ = false;
        } else if (b == 'O') {
          state_ = State::kSs3;
          params_.clear();
        } else if (b == 0x1B) {
          Push("\x1b");  // the first of two ESCs stood alone
        } else if (b > 0x20 && b < 0x7F) {
          state_ = State::kGround;
          int scan = AltScan(b);
          if (scan >= 0) PushExtended(scan);
        } else {
          // A control byte or non-ASCII after ESC: the ESC was a key of its
          // own.
          state_ = State::kGround;
          Push("\x1b");
          Ground(b);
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

void KeyDecoder::EndCsi(unsigned char final_byte) {
  state_ = State::kGround;
  if (params_private_) return;
  int first = -1;
  if (!params_.empty() && params_[0] != ';') {
    std::from_chars(params_.data(), params_.data() + params_.size(), first);
  }
  if (final_byte == '~' || final_byte == '$' || final_byte == '^' ||
      final_byte == '@') {
    for (const auto& entry : kCsiNumbers) {
      if (entry.number == first) {
        PushExtended(entry.scan);
        return;
      }
    }
    return;
  }
  // "ESC [ 1 ; 5 A" and friends: the first number is 1 (or absent) and the
  // rest are modifiers, which are ignored.
  if (first > 1) return;
  int scan = ScanOf(kCsiFinals, final_byte);
  if (scan >= 0) PushExtended(scan);
}

void KeyDecoder::EndSs3(unsigned char final_byte) {
  state_ = State::kGround;
  int scan = ScanOf(kSs3Keys, final_byte);
  if (scan >= 0) {
    PushExtended(scan);
    return;
  }
  for (const auto& entry : kSs3Keypad) {
    if (entry.byte == final_byte) {
      Push(std::string(1, entry.ch));
      return;
    }
  }
}

void KeyDecoder::Flush() {
  switch (state_) {
    case State::kGround:
      break;
    case State::kEsc:
      Push("\x1b");
      break;
    case State::kCsi:
      if (params_.empty() && !params_private_) {
        PushExtended(kAltLeftBracketScan);
      }
      break;
    case State::kSs3:
      if (params_.empty()) PushExtended(kAltOScan);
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
