// The fields of a value that a program hands another through the
// environment: decimal numbers and length-prefixed texts, each ended by
// ":" ("12:34:5:HELLO:..."), so that any name reads back whole.
#ifndef ROUTEPIK_BASE_COLON_FIELDS_H_
#define ROUTEPIK_BASE_COLON_FIELDS_H_

#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>

namespace routepik {

// Reads a decimal number up to the next ":" at *at and moves past the ":".
// Only digits, with a "-" first for a signed Number; no blank, no "+", no
// empty number.
template <typename Number>
bool ReadColonNumber(std::string_view value, size_t* at, Number* number) {
  const size_t colon = value.find(':', *at);
  if (colon == std::string_view::npos || colon == *at) return false;
  const char* end = value.data() + colon;
  auto [stop, ec] = std::from_chars(value.data() + *at, end, *number);
  if (ec != std::errc() || stop != end) return false;
  *at = colon + 1;
  return true;
}

// Reads a length, ":" and that many bytes at *at, and moves past them.
inline bool ReadColonField(std::string_view value, size_t* at,
                           std::string* field) {
  uint64_t length = 0;
  if (!ReadColonNumber(value, at, &length) || length > value.size() - *at) {
    return false;
  }
  field->assign(value.substr(*at, static_cast<size_t>(length)));
  *at += static_cast<size_t>(length);
  return true;
}

}  // namespace routepik

#endif  // ROUTEPIK_BASE_COLON_FIELDS_H_
