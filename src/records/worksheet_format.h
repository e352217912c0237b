// The worksheet format: everything that defines a set of worksheets but the
// number of pages. Numbers are indexed 1 to 4: numerator of the first
// fraction, numerator of the second, denominator of the first, denominator
// of the second (index 0 is unused).
#pragma once

#include <array>
#include <cstdint>
#include <string>

struct NumberRange {
  std::string min;  // decimal digits, in a few cases with one leading blank
  std::string max;
};

struct WorksheetFormat {
  std::string name;
  std::string problemType;  // "Addition", "Subtraction", "Multiplication", "Division", "Comparison"
  std::int16_t acrossCount = 0;
  std::int16_t downCount = 0;
  std::array<std::int16_t, 5> digits{};
  std::array<NumberRange, 5> ranges{};
};

// The default range of a number with the given digit count: "1"-"9" or "10"-"99".
inline NumberRange DefaultRange(int digits) {
  return digits == 2 ? NumberRange{"10", "99"} : NumberRange{"1", "9"};
}
