/*
 * Converts between numbers and their screen and printer text: a non-negative value gets a leading
 * blank where a sign would stand, and typed text is read as a decimal number with optional sign,
 * fraction and exponent. NumberLength is the one scanner behind NumericValue, which reads the
 * leading number and ignores what follows, and IsNumberEntry, which needs the number to fill the
 * whole text.
 */
#include "screen/number_text.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "records/failure.h"

std::string NumberText(long value) {
  // 7 gives " 7" and -3 gives "-3", so the blank takes the minus sign's place.
  std::string text = value < 0 ? std::string() : std::string(1, ' ');
  text += std::to_string(value);
  return text;
}

std::string NumberItem(long value) {
  std::string text = NumberText(value);
  text += ' ';
  return text;
}

namespace {
bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// Length of the longest number at the start of text (after nothing), or 0.
std::size_t NumberLength(std::string_view text) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  }
  // At least one digit must stand before or after the point, so "." or "-" alone gives 0.
  if (digits == 0) return 0;
  // An exponent marker counts only when digits follow it: "12e" gives length 2, "1.5D+3" gives 6.
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    std::size_t expDigits = 0;
    while (j < text.size() && IsDigit(text[j])) ++j, ++expDigits;
    if (expDigits > 0) i = j;
  }
  return i;
}

std::string_view SkipBlanks(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  return text;
}
}  // namespace

double NumericValue(std::string_view text) {
  text = SkipBlanks(text);
  std::size_t length = NumberLength(text);
  if (length == 0) return 0.0;
  std::string number(text.substr(0, length));
  // D exponents become e, the only form strtod reads.
  for (char& c : number) {
    if (c == 'd' || c == 'D') c = 'e';
  }
  // A number too large for a double comes back as an infinity, which the
  // 16-bit conversion then refuses.
  return std::strtod(number.c_str(), nullptr);
}

bool IsNumberEntry(std::string_view text) {
  text = SkipBlanks(text);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  // Blanks at both ends are ignored: "  12 " passes, "12a" fails because the number stops before
  // the a.
  return text.empty() || NumberLength(text) == text.size();
}

bool FitsInt16(double value) {
  if (!std::isfinite(value)) return false;
  // Examples: 2.5 rounds to 2; 32767.5 rounds to 32768 and fails; -32768.5 rounds to -32768 and
  // passes.
  double rounded = std::nearbyint(value);  // the default mode rounds half to even
  return rounded >= -32768.0 && rounded <= 32767.0;
}

std::int16_t ToInt16(double value) {
  if (!FitsInt16(value)) throw Failure{failure_code::kOverflow};
  return static_cast<std::int16_t>(std::nearbyint(value));
}
