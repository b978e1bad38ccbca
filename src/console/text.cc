/*
 * Cuts, joins, compares and converts byte strings and turns them into numbers and back. Arguments
 * are checked while they are still signed ints and only then cast to size_t, so a negative count
 * raises a failure and does not become a huge one. NumberValue reads through a NumberReader, which
 * hides blanks, and either sums up digits of base 16 or 8 itself or collects a clean decimal
 * string for strtod.
 */
#include "console/text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/failure.h"

namespace routepik {
namespace {

bool IsSkipped(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
char Upper(char c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }

// Reads characters of a number, passing over the blanks that may stand
// anywhere in it.
class NumberReader {
 public:
  // Only a view is kept, so the characters must outlive the reader.
  explicit NumberReader(std::string_view text) : text_(text) {}
  // The next significant character, or 0 at the end.
  char Peek() {
    while (pos_ < text_.size() && IsSkipped(text_[pos_])) ++pos_;
    // A zero byte in the text looks the same as the end, so a number stops there too.
    return pos_ < text_.size() ? text_[pos_] : '\0';
  }
  // Call it only after Peek has returned a character: Peek moves pos_ past the blanks, and Take
  // steps over just one byte.
  void Take() { ++pos_; }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

// Stops at the first character that is no digit of the base, and gives 0 if there was none. The
// sum is a double, so &HFFFF is 65535 and not negative; "1F" gives 1 * 16 + 15 = 31.
double WholeNumberOfBase(NumberReader& in, int base) {
  double value = 0;
  for (;;) {
    const char c = Upper(in.Peek());
    int digit;
    if (IsDigit(c)) {
      digit = c - '0';
    } else if (c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else {
      break;
    }
    if (digit >= base) break;
    value = value * base + digit;
    in.Take();
  }
  return value;
}

}  // namespace

int FirstCode(std::string_view text) {
  if (text.empty()) RaiseFailure(kIllegalFunctionCall);
  // Without the cast, codes from 128 up would come out negative where char is signed.
  return static_cast<unsigned char>(text.front());
}

Text CharOf(int code) {
  if (code < 0 || code > 255) RaiseFailure(kIllegalFunctionCall);
  return Text(1, static_cast<char>(code));
}

Text LeftPart(std::string_view text, int n) {
  if (n < 0) RaiseFailure(kIllegalFunctionCall);
  return Text(text.substr(0, static_cast<size_t>(n)));
}

Text RightPart(std::string_view text, int n) {
  if (n < 0) RaiseFailure(kIllegalFunctionCall);
  // The limit keeps the start from wrapping below zero: for "ABC" and n = 5 the count is 3 and the
  // start 0.
  const size_t count = std::min(text.size(), static_cast<size_t>(n));
  return Text(text.substr(text.size() - count));
}

Text MiddlePart(std::string_view text, int start, int n) {
  if (start < 1 || n < 0) RaiseFailure(kIllegalFunctionCall);
  const size_t from = static_cast<size_t>(start) - 1;
  // substr throws when its start lies behind the end, so a start past the text gives an empty
  // result here instead.
  if (from >= text.size()) return Text();
  return Text(text.substr(from, static_cast<size_t>(n)));
}

Text RepeatChar(int n, std::string_view ch) {
  // No text may be longer than kMaxTextLength, so neither may a repeat.
  if (n < 0 || static_cast<size_t>(n) > kMaxTextLength || ch.empty()) {
    RaiseFailure(kIllegalFunctionCall);
  }
  // n = 0 gives an empty text, yet ch must still hold a character.
  return Text(static_cast<size_t>(n), ch.front());
}

Text UpperCase(std::string_view text) {
  Text result(text);
  for (char& c : result) c = Upper(c);
  return result;
}

Text Join(std::string_view a, std::string_view b) {
  if (a.size() + b.size() > kMaxTextLength) RaiseFailure(kIllegalFunctionCall);
  Text result(a);
  result += b;
  return result;
}

int CompareTexts(std::string_view a, std::string_view b) {
  // char_traits<char> compares as unsigned bytes, which is the order wanted.
  const int order = a.compare(b);
  // compare promises only a sign, so the result is reduced to -1, 0 or 1. A text sorts before a
  // longer one that begins with it.
  return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

double NumberValue(std::string_view text) {
  NumberReader in(text);
  if (in.Peek() == '&') {
    in.Take();
    const char kind = Upper(in.Peek());
    if (kind == 'H' || kind == 'O') {
      in.Take();
      return WholeNumberOfBase(in, kind == 'H' ? 16 : 8);
    }
    return 0;
  }
  // Gather the number without its blanks, in a form strtod reads exactly.
  std::string number;
  if (in.Peek() == '+' || in.Peek() == '-') {
    number += in.Peek();
    in.Take();
  }
  bool digits = false;
  while (IsDigit(in.Peek())) {
    number += in.Peek();
    in.Take();
    digits = true;
  }
  if (in.Peek() == '.') {
    number += '.';
    in.Take();
    while (IsDigit(in.Peek())) {
      number += in.Peek();
      in.Take();
      digits = true;
    }
  }
  // A lone sign or point is no number. For "+-5" only the first sign was taken, so no digit
  // followed and the result is 0.
  if (!digits) return 0;
  const char e = Upper(in.Peek());
  if (e == 'E' || e == 'D') {
    in.Take();
    // Kept apart until a digit proves it an exponent, so "1E+" is 1. D becomes e, the form strtod
    // knows: "1 2.5D1" is read as "12.5e1", which is 125.
    std::string exponent = "e";
    if (in.Peek() == '+' || in.Peek() == '-') {
      exponent += in.Peek();
      in.Take();
    }
    bool exponent_digits = false;
    while (IsDigit(in.Peek())) {
      exponent += in.Peek();
      in.Take();
      exponent_digits = true;
    }
    if (exponent_digits) number += exponent;
  }
  return std::strtod(number.c_str(), nullptr);
}

Text NumberText(double value) {
  // Negative zero gets the blank like any zero, as "-0" would otherwise appear.
  const char* sign = std::signbit(value) && value != 0 ? "-" : " ";
  const double magnitude = std::fabs(value);
  char digits[64];
  // Whole values below 1e15 keep all their digits. Others are rounded to seven: 1234567.89 becomes
  // " 1234568" and 1e15 becomes " 1E+15".
  if (magnitude == std::floor(magnitude) && magnitude < 1e15) {
    std::snprintf(digits, sizeof digits, "%.0f", magnitude);
  } else {
    std::snprintf(digits, sizeof digits, "%.7G", magnitude);
  }
  return Text(sign) + digits;
}

}  // namespace routepik
