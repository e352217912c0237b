#include "problems/fraction.h"

#include <cstdint>

void ReduceFraction(std::int16_t& numerator, std::int16_t& denominator) {
  // The pair divided by its greatest common divisor: the same result as trial
  // division with the divisor starting again at 2 after every hit, but by
  // Euclid, so that a coprime pair near 10000 costs a dozen steps instead of
  // ten thousand trials. A pair with a value of 0 or below is left as it is,
  // as trial division (whose limit is the smaller value) would leave it.
  if (numerator <= 0 || denominator <= 0) return;
  std::int16_t a = numerator;
  std::int16_t b = denominator;
  while (b != 0) {
    const std::int16_t rest = static_cast<std::int16_t>(a % b);
    a = b;
    b = rest;
  }
  numerator = static_cast<std::int16_t>(numerator / a);
  denominator = static_cast<std::int16_t>(denominator / a);
}

void SplitMixed(std::int16_t numerator, std::int16_t denominator, std::int16_t& whole,
                std::int16_t& remainder) {
  if (numerator >= denominator) {
    whole = static_cast<std::int16_t>(numerator / denominator);
    remainder = static_cast<std::int16_t>(numerator - whole * denominator);
  } else {
    whole = 0;
    remainder = 0;
  }
}

int CompareFractions(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d) {
  // Products of values up to 19602 fit easily in 64 bits.
  const std::int64_t left = static_cast<std::int64_t>(a) * d;
  const std::int64_t right = static_cast<std::int64_t>(c) * b;
  return left < right ? -1 : (left > right ? 1 : 0);
}
