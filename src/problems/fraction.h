// Fractions held as two 16-bit integers, numerator and denominator, both
// positive in every use of the program (at most 19602, denominator never 0).
#pragma once

#include <cstdint>

// Brings the pair to lowest terms in place: each divided by their greatest
// common divisor. A pair with a value of 0 or below is left unchanged.
void ReduceFraction(std::int16_t& numerator, std::int16_t& denominator);

// Splits an improper fraction into a whole part and a remainder. A proper
// fraction gives whole part 0 and remainder 0 (not the numerator): callers
// that see a whole part of 0 print the fraction unchanged.
void SplitMixed(std::int16_t numerator, std::int16_t denominator, std::int16_t& whole,
                std::int16_t& remainder);

// Exact comparison of a/b with c/d (b, d positive): negative, zero or positive
// as a/b is less than, equal to or greater than c/d.
int CompareFractions(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d);
