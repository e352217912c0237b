/*
 * Turns a fraction into answer-key text. AnswerText reduces it and writes it as a whole, proper or
 * mixed number. FourPlaces writes it to four decimal places, rounded half up, and says whether
 * that is exact. Both first move a negative denominator's sign onto the numerator.
 */
#include "typeset/answer_text.h"

#include <numeric>

std::string AnswerText(std::int64_t numerator, std::int64_t denominator) {
  if (denominator < 0) {
    numerator = -numerator;
    denominator = -denominator;
  }
  const std::string sign = numerator < 0 ? "-" : "";
  std::int64_t n = numerator < 0 ? -numerator : numerator;
  std::int64_t d = denominator;
  // gcd(0, d) is d, so a zero numerator reduces to 0/1 and returns "0". For example, -14/12
  // reduces to 7/6 and gives "-1 1/6".
  const std::int64_t common = std::gcd(n, d);
  if (common > 1) {
    n /= common;
    d /= common;
  }
  if (n == 0) return "0";
  const std::int64_t whole = n / d;
  const std::int64_t rest = n % d;
  if (rest == 0) return sign + std::to_string(whole);
  const std::string fraction = std::to_string(rest) + "/" + std::to_string(d);
  return sign + (whole == 0 ? fraction : std::to_string(whole) + " " + fraction);
}

DecimalPlaces FourPlaces(std::int64_t numerator, std::int64_t denominator) {
  if (denominator < 0) {
    numerator = -numerator;
    denominator = -denominator;
  }
  const bool negative = numerator < 0;
  const std::int64_t n = negative ? -numerator : numerator;
  // In ten-thousandths, exactly, then half up.
  const std::int64_t scaled = n * 10000;
  std::int64_t units = scaled / denominator;
  const std::int64_t rest = scaled % denominator;
  // Half up on the magnitude: for 2/3, 20000 / 3 is 6666 with rest 2, and 4 >= 3 makes it 6667.
  if (2 * rest >= denominator) ++units;
  std::string places = std::to_string(units % 10000);
  // The four places are padded with leading zeros, so 625 for 1/16 becomes "0625" and prints
  // "0.0625".
  places.insert(0, 4 - places.size(), '0');
  DecimalPlaces result;
  result.exact = rest == 0;
  // A value that the places hold whole is written as short as it is; a
  // rounded one keeps all four places.
  while (result.exact && !places.empty() && places.back() == '0') places.pop_back();
  // The sign is dropped when the units round to zero, so -1/100000 prints "0.0000", not "-0.0000".
  result.text = (negative && units != 0 ? "-" : "") + std::to_string(units / 10000) +
                (places.empty() ? "" : "." + places);
  return result;
}
