// Texts are byte strings in code page 437 of at most 32,767 characters.
// The helpers and number conversions of the program; failures are
// Failure(kIllegalFunctionCall).
#ifndef ROUTEPIK_CONSOLE_TEXT_H_
#define ROUTEPIK_CONSOLE_TEXT_H_

#include <string>
#include <string_view>

namespace routepik {

using Text = std::string;
constexpr size_t kMaxTextLength = 32767;

// Code of the first character; fails on the empty text.
int FirstCode(std::string_view text);
// One-character text; fails outside 0 to 255.
Text CharOf(int code);
Text LeftPart(std::string_view text, int n);
Text RightPart(std::string_view text, int n);
// From position start (1-based), n characters; fails for start < 1, n < 0.
Text MiddlePart(std::string_view text, int start, int n);
// n copies of the first character of ch; fails for n < 0 or ch empty.
Text RepeatChar(int n, std::string_view ch);
// a to z become A to Z; all else unchanged.
Text UpperCase(std::string_view text);
// Fails when the result would be longer than 32,767 characters.
Text Join(std::string_view a, std::string_view b);
// Byte-wise order: negative, 0, positive.
int CompareTexts(std::string_view a, std::string_view b);

// The number at the start of a text (blanks, tabs, LF and CR skipped before
// and inside it; sign, digits, decimal point, exponent E or D; &H and &O).
double NumberValue(std::string_view text);
// " 7", " 12", "-3", " 0"; non-whole values with up to 7 significant digits.
Text NumberText(double value);

}  // namespace routepik

#endif  // ROUTEPIK_CONSOLE_TEXT_H_
