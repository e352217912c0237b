// How numbers become text on the screen and the printer, and texts numbers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// For joining into other text: " 7", "-3".
std::string NumberText(long value);
// As an item of its own: " 7 ", "-3 ".
std::string NumberItem(long value);
// The decimal number at the start of the text after leading blanks (sign,
// digits, decimal point, exponent); 0 when the text begins with no number.
double NumericValue(std::string_view text);
// True when the whole text, blanks aside, is one number (or empty, which
// counts as 0), as line entry of a number demands.
bool IsNumberEntry(std::string_view text);
// Rounds half to even; false when the result lies outside -32768..32767.
bool FitsInt16(double value);
// Rounds half to even into 16 bits; throws Failure{6} (overflow) when the
// value cannot be stored.
std::int16_t ToInt16(double value);
