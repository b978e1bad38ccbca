// Text written out a piece at a time, as the helper programs write their
// reports and messages: kept in a string that the caller reads back,
// dropped, or (FdTextOut of the host) handed to a descriptor. No locale
// takes part: numbers are written as plain decimal digits.
#ifndef ROUTEPIK_BASE_TEXT_OUT_H_
#define ROUTEPIK_BASE_TEXT_OUT_H_

#include <string>
#include <string_view>
#include <utility>

namespace routepik {

class TextOut {
 public:
  TextOut() = default;
  TextOut(const TextOut&) = delete;
  TextOut& operator=(const TextOut&) = delete;
  virtual ~TextOut() = default;

  // Takes the bytes as they are.
  virtual void Write(std::string_view bytes) = 0;
  // Hands on what a form holds back; the others have nothing to do.
  virtual void Flush() {}

  TextOut& operator<<(std::string_view text) {
    Write(text);
    return *this;
  }
  TextOut& operator<<(const char* text) {
    return *this << std::string_view(text);
  }
  TextOut& operator<<(const std::string& text) {
    return *this << std::string_view(text);
  }
  TextOut& operator<<(char c) { return *this << std::string_view(&c, 1); }
  TextOut& operator<<(int n) { return *this << static_cast<long long>(n); }
  TextOut& operator<<(long n) { return *this << static_cast<long long>(n); }
  TextOut& operator<<(long long n);
  TextOut& operator<<(unsigned n) {
    return *this << static_cast<unsigned long long>(n);
  }
  TextOut& operator<<(unsigned long n) {
    return *this << static_cast<unsigned long long>(n);
  }
  TextOut& operator<<(unsigned long long n);
};

// Keeps everything written, for str() to give.
class StringOut : public TextOut {
 public:
  void Write(std::string_view bytes) override { text_ += bytes; }

  const std::string& str() const { return text_; }
  // Replaces what was written ("" starts again).
  void str(std::string text) { text_ = std::move(text); }

 private:
  std::string text_;
};

// Drops everything written.
class DiscardOut : public TextOut {
 public:
  void Write(std::string_view) override {}
};

}  // namespace routepik

#endif  // ROUTEPIK_BASE_TEXT_OUT_H_
