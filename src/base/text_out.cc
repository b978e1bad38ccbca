#include "base/text_out.h"

#include <charconv>

namespace routepik {

TextOut& TextOut::operator<<(long long n) {
  char digits[24];
  const std::to_chars_result end =
      std::to_chars(digits, digits + sizeof digits, n);
  return *this << std::string_view(digits,
                                   static_cast<size_t>(end.ptr - digits));
}

TextOut& TextOut::operator<<(unsigned long long n) {
  char digits[24];
  const std::to_chars_result end =
      std::to_chars(digits, digits + sizeof digits, n);
  return *this << std::string_view(digits,
                                   static_cast<size_t>(end.ptr - digits));
}

}  // namespace routepik
