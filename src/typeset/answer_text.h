// Answers as a teacher reads them at a glance on a modern answer key.
#pragma once

#include <cstdint>
#include <string>

// numerator/denominator (denominator positive) in lowest terms: "0", "3/4",
// a whole number as itself ("3", never "3/1"), above 1 a mixed number
// ("2 1/6"); a negative value with its sign in front.
std::string AnswerText(std::int64_t numerator, std::int64_t denominator);

// The value to 4 decimal places, rounded half up, with a leading zero:
// "0.8333", "1.5580"; a value that the places hold exactly without the zeros
// at its end: "1.5", "0.0625", "2". exact tells which.
struct DecimalPlaces {
  std::string text;
  bool exact = false;
};
DecimalPlaces FourPlaces(std::int64_t numerator, std::int64_t denominator);
