// Worksheet formats for the tests, built from the parts a test cares about:
//   MakeFormat({.type = "Subtraction", .across = 3, .down = 3})
// Numbers are given in number order 1 to 4: first numerator, second
// numerator, first denominator, second denominator.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "records/worksheet_format.h"

struct FormatSpec {
  std::string name{};
  std::string type = "Addition";
  int across = 4;
  int down = 5;
  std::array<std::int16_t, 4> digits{1, 1, 1, 1};
  // A range left empty (both ends) is the default of its digit count.
  std::array<NumberRange, 4> ranges{};
};

inline WorksheetFormat MakeFormat(const FormatSpec& spec) {
  WorksheetFormat format;
  format.name = spec.name;
  format.problemType = spec.type;
  format.acrossCount = static_cast<std::int16_t>(spec.across);
  format.downCount = static_cast<std::int16_t>(spec.down);
  for (std::size_t k = 1; k <= 4; ++k) {
    const NumberRange& range = spec.ranges[k - 1];
    format.digits[k] = spec.digits[k - 1];
    format.ranges[k] =
        range.min.empty() && range.max.empty() ? DefaultRange(format.digits[k]) : range;
  }
  return format;
}
