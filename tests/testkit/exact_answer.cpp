/*
 * Works out a problem's answer by plain 64-bit rational arithmetic and renders it in the forms the
 * tests compare against. Every value goes through Reduced, so results come back with a positive
 * denominator and no common factor. TeacherText and KeyDecimal format a reduced value.
 * ValueOfAnswer and InLowestTerms parse an answer as a pupil writes it, either "n/d", "w n/d" or a
 * whole number.
 */
#include "testkit/exact_answer.h"

#include <cmath>
#include <numeric>
#include <stdexcept>

namespace {

// Normalises n/d: it moves the sign onto the numerator, then divides both parts by their gcd. For
// 6/-4 it gives -6/4, then -3/2. A zero numerator gives gcd d, so the result is 0/1.
ExactValue Reduced(std::int64_t n, std::int64_t d) {
  if (d == 0) throw std::invalid_argument("a denominator of 0");
  if (d < 0) {
    n = -n;
    d = -d;
  }
  const std::int64_t g = std::gcd(n, d);
  return {n / g, d / g};
}

}  // namespace

ExactValue ExactValueOf(std::string_view type, std::int64_t n1, std::int64_t d1, std::int64_t n2,
                        std::int64_t d2) {
  // Each operation cross-multiplies before reducing. For example, 1/2 + 1/3 gives 5/6, and
  // division by 2/3 multiplies by 3/2.
  if (type == "Addition") return Reduced(n1 * d2 + n2 * d1, d1 * d2);
  if (type == "Subtraction") return Reduced(n1 * d2 - n2 * d1, d1 * d2);
  if (type == "Multiplication") return Reduced(n1 * n2, d1 * d2);
  if (type == "Division") return Reduced(n1 * d2, d1 * n2);
  throw std::invalid_argument("no operation: " + std::string(type));
}

// Comparing by cross-multiplication keeps the right sign only while both denominators are
// positive.
std::string ExactComparison(std::int64_t n1, std::int64_t d1, std::int64_t n2, std::int64_t d2) {
  const std::int64_t left = n1 * d2;
  const std::int64_t right = n2 * d1;
  return left < right ? "<" : left > right ? ">" : "=";
}

std::string TeacherText(const ExactValue& v) {
  const std::string sign = v.numerator < 0 ? "-" : "";
  const std::int64_t n = std::abs(v.numerator);
  const std::int64_t d = v.denominator;
  // For -7/4, n is 7 and d is 4; 7 % 4 is 3, so the result is "-1 3/4". A value of 8/4 would not
  // reach here reduced, but 2/1 gives "2".
  if (n % d == 0) return sign + std::to_string(n / d);
  const std::string fraction = std::to_string(n % d) + "/" + std::to_string(d);
  return sign + (n < d ? fraction : std::to_string(n / d) + " " + fraction);
}

std::string KeyDecimal(const ExactValue& v) {
  if (v.numerator % v.denominator == 0) return {};
  // Four places are exact when the denominator divides 10000; a half of the
  // last place is a quotient the double holds exactly, so it rounds up.
  const bool exact = 10000 % v.denominator == 0;
  // For 2/3, 6666.67 + 0.5 floors to 6667 and gives "≈ 0.6667". For 3/2, the quotient is 15000
  // exactly and gives "= 1.5000", which is trimmed to "= 1.5".
  const double tenThousandths = std::floor(
      static_cast<double>(v.numerator) * 10000.0 / static_cast<double>(v.denominator) + 0.5);
  const auto units = static_cast<std::int64_t>(tenThousandths);
  std::string places = std::to_string(units % 10000);
  // Pads the places to four digits so that leading zeros survive. For 1/20, 500 becomes "0500",
  // which is trimmed to "05" and gives "= 0.05".
  places.insert(0, 4 - places.size(), '0');
  if (exact) places.erase(places.find_last_not_of('0') + 1);
  return std::string(exact ? "= " : "\u2248 ") + std::to_string(units / 10000) + "." + places;
}

ExactValue ValueOfAnswer(const std::string& answer) {
  std::int64_t whole = 0;
  std::string fraction = answer;
  // A blank splits a whole part from the fraction. "1 3/4" gives whole 1 and fraction "3/4", which
  // becomes (1*4 + 3)/4 = 7/4.
  if (const std::size_t blank = answer.find(' '); blank != std::string::npos) {
    whole = std::stoll(answer.substr(0, blank));
    fraction = answer.substr(blank + 1);
  }
  const std::size_t slash = fraction.find('/');
  if (slash == std::string::npos) return Reduced(whole + std::stoll(fraction), 1);
  const std::int64_t n = std::stoll(fraction.substr(0, slash));
  const std::int64_t d = std::stoll(fraction.substr(slash + 1));
  return Reduced(whole * d + n, d);
}

bool InLowestTerms(const std::string& answer) {
  const std::size_t slash = answer.find('/');
  if (slash == std::string::npos) return true;
  const std::size_t blank = answer.find(' ');
  const std::size_t from = blank == std::string::npos ? 0 : blank + 1;
  const std::int64_t n = std::stoll(answer.substr(from, slash - from));
  const std::int64_t d = std::stoll(answer.substr(slash + 1));
  // After a whole part the fraction must also be proper. "1 5/4" fails on n < d, and "2/4" fails
  // on the gcd.
  return std::gcd(n, d) == 1 && (blank == std::string::npos || n < d);
}
