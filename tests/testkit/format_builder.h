// Worksheet formats for the tests, built from the parts a test cares about:
//   MakeFormat({.type = "Subtraction", .across = 3, .down = 3})
// Numbers are given in number order 1 to 4: first numerator, second
// numerator, first denominator, second denominator.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "records/worksheet_format.h"

struct FormatWanted {
  std::string name{};
  std::string type = "Addition";
  int across = 4;
  int down = 5;
  std::array<std::int16_t, 4> digits{1, 1, 1, 1};
  // A range left empty (both ends) is the default of its digit count.
  std::array<NumberRange, 4> ranges{};
};

inline WorksheetFormat MakeFormat(const FormatWanted& wanted) {
  WorksheetFormat format;
  format.name = wanted.name;
  format.problemType = wanted.type;
  format.acrossCount = static_cast<std::int16_t>(wanted.across);
  format.downCount = static_cast<std::int16_t>(wanted.down);
  for (std::size_t k = 1; k <= 4; ++k) {
    const NumberRange& range = wanted.ranges[k - 1];
    format.digits[k] = wanted.digits[k - 1];
    format.ranges[k] =
        range.min.empty() && range.max.empty() ? DefaultRange(format.digits[k]) : range;
  }
  return format;
}
