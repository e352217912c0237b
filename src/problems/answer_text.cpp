/*
 * Reduces a fraction to a sign plus lowest terms split into whole and rest, and builds every
 * answer text from that split. FourPlaces rounds to ten-thousandths on its own integer path.
 */
#include "problems/answer_text.h"

#include <numeric>
#include <string>
#include <vector>

AnswerParts AnswerPartsOf(std::int64_t numerator, std::int64_t denominator) {
  // The sign moves onto the numerator, so -3/-6 is read as 3/6.
  if (denominator < 0) {
    numerator = -numerator;
    denominator = -denominator;
  }
  AnswerParts parts;
  parts.negative = numerator < 0;
  std::int64_t n = numerator < 0 ? -numerator : numerator;
  std::int64_t d = denominator;
  // The gcd also covers zero: gcd(0, 5) is 5, so 0/5 becomes 0/1.
  const std::int64_t common = std::gcd(n, d);
  if (common > 1) {
    n /= common;
    d /= common;
  }
  if (n == 0) {
    d = 1;
    parts.negative = false;
  }
  parts.numerator = n;
  parts.denominator = d;
  // For example, 13/6 gives whole 2 and rest 1.
  parts.whole = n / d;
  parts.rest = n % d;
  return parts;
}

namespace {
std::string Sign(const AnswerParts& a) { return a.negative ? "-" : ""; }
std::string Slash(std::int64_t n, std::int64_t d) {
  return std::to_string(n) + "/" + std::to_string(d);
}
}  // namespace

std::string AnswerText(std::int64_t numerator, std::int64_t denominator) {
  const AnswerParts a = AnswerPartsOf(numerator, denominator);
  if (a.IsWhole()) return Sign(a) + std::to_string(a.whole);
  const std::string fraction = Slash(a.rest, a.denominator);
  return Sign(a) + (a.whole == 0 ? fraction : std::to_string(a.whole) + " " + fraction);
}

std::string LowestTermsText(std::int64_t numerator, std::int64_t denominator) {
  const AnswerParts a = AnswerPartsOf(numerator, denominator);
  if (a.IsWhole()) return Sign(a) + std::to_string(a.whole);
  return Sign(a) + Slash(a.numerator, a.denominator);
}

std::vector<std::string> AcceptedAnswers(std::int64_t numerator, std::int64_t denominator) {
  const AnswerParts a = AnswerPartsOf(numerator, denominator);
  const std::string lowest = LowestTermsText(numerator, denominator);
  // For example, -4/2 is accepted as "-2" and "-2/1".
  if (a.IsWhole()) return {lowest, lowest + "/1"};
  // A proper fraction, such as -1/2, has whole 0 and only its lowest terms. An improper one such
  // as 13/6 also takes "2 1/6".
  if (!a.IsMixed()) return {lowest};
  return {lowest, AnswerText(numerator, denominator)};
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
  // Half up on the magnitude makes a negative half round away from zero.
  if (2 * rest >= denominator) ++units;
  std::string places = std::to_string(units % 10000);
  places.insert(0, 4 - places.size(), '0');
  DecimalPlaces result;
  result.exact = rest == 0;
  // A value that the places hold whole is written as short as it is; a
  // rounded one keeps all four places.
  while (result.exact && !places.empty() && places.back() == '0') places.pop_back();
  // A value that rounds to zero loses its sign. For example, -1/30000 gives units 0 and prints
  // "0.0000".
  result.text = (negative && units != 0 ? "-" : "") + std::to_string(units / 10000) +
                (places.empty() ? "" : "." + places);
  return result;
}
