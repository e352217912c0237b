// The one answer checker of the tests: a problem's answer worked out here
// from its four numbers by plain rational arithmetic, apart from the
// program's own answer texts, and the forms a page or a file should show it
// in. A test that reads answers off a page, a key or an export compares them
// with these.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// n/d in lowest terms, d positive.
struct ExactValue {
  std::int64_t numerator = 0;
  std::int64_t denominator = 1;
  bool operator==(const ExactValue&) const = default;
};

// The value of a problem of one of the four operations ("Addition",
// "Subtraction", "Multiplication", "Division") of n1/d1 and n2/d2.
ExactValue ExactValueOf(std::string_view type, std::int64_t n1, std::int64_t d1, std::int64_t n2,
                        std::int64_t d2);

// The sign between n1/d1 and n2/d2: "<", ">" or "=".
std::string ExactComparison(std::int64_t n1, std::int64_t d1, std::int64_t n2, std::int64_t d2);

// The answer as a teacher writes it: "3/4", a whole number alone, above 1 a
// whole number and a proper fraction ("2 1/6").
std::string TeacherText(const ExactValue& value);

// The decimal a modern key shows beside a fraction: "= 1.5" when four places
// hold the value exactly (without the zeros at its end), else "≈ 0.6667"
// (rounded half up); empty for a whole answer.
std::string KeyDecimal(const ExactValue& value);

// The value of an answer as a pupil writes it ("7/4", "1 3/4", "2"), in
// lowest terms.
ExactValue ValueOfAnswer(const std::string& answer);

// Whether the fraction of an answer ("3/4" of "1 3/4") has no common divisor
// and, after a whole part, is proper.
bool InLowestTerms(const std::string& answer);
