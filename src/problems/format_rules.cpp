/*
 * Checks the typed worksheet format fields: each number's digit count, the across and down counts,
 * and each min and max range. Each check returns a message for the screen, or nothing when the
 * field passes. StoredRanges narrows a Subtraction's numerator ranges before they are kept.
 */
#include "problems/format_rules.h"

#include <cstddef>

#include "screen/number_text.h"

// Digits are indexed 1 for n1, 2 for n2, 3 for d1 and 4 for d2. With one-digit n1 and two-digit n2
// and d1, a one-digit d2 would put at most 9/10 against at least 10/9.
std::optional<std::int16_t> ForcedSecondDenominatorDigits(
    ProblemType type, const std::array<std::int16_t, 5>& digits) {
  if (type == ProblemType::kSubtraction && digits[1] == 1 && digits[2] == 2 && digits[3] == 2) {
    return std::int16_t{2};
  }
  return std::nullopt;
}

std::optional<std::string> DigitsFault(ProblemType type,
                                       const std::array<std::int16_t, 5>& digits) {
  // The lowest-numbered number outside 1 or 2 digits is reported first.
  for (std::size_t k = 1; k <= 4; ++k) {
    if (digits[k] != 1 && digits[k] != 2) {
      return "number " + std::to_string(k) + " has 1 or 2 digits";
    }
  }
  const std::optional<std::int16_t> forced = ForcedSecondDenominatorDigits(type, digits);
  if (forced && digits[4] != *forced) {
    return "a Subtraction of 1, 2 and 2 digits has a 2-digit second denominator (with 1 digit "
           "every difference would be negative)";
  }
  return std::nullopt;
}

// The fit is tested before the conversion, so a value too big for 16 bits is refused, not wrapped.
std::optional<std::int16_t> AcceptedCount(double typed, CountLimits limits) {
  if (!FitsInt16(typed)) return std::nullopt;
  const std::int16_t count = ToInt16(typed);
  if (count < limits.low || count > limits.high) return std::nullopt;
  return count;
}

namespace {

std::optional<std::string> CountFault(std::string_view typed, CountLimits limits,
                                      const std::string& what) {
  // Only plain digits pass, so "", "-3" and "4.5" all get the limits message.
  const bool digitsOnly =
      !typed.empty() && typed.find_first_not_of("0123456789") == std::string_view::npos;
  if (digitsOnly && AcceptedCount(NumericValue(typed), limits)) return std::nullopt;
  return "problems " + what + " a page: " + std::to_string(limits.low) + " to " +
         std::to_string(limits.high);
}

bool AllDigits(std::string_view text) {
  return text.find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace

std::optional<std::string> AcrossFault(std::string_view typed) {
  return CountFault(typed, kAcrossLimits, "across");
}

std::optional<std::string> DownFault(std::string_view typed) {
  return CountFault(typed, kDownLimits, "down");
}

// A 1-digit min below 1 is 0; a 2-digit min below 10 starts with a zero, as "05" does.
bool ZeroInFirstPosition(std::int16_t digits, std::string_view min) {
  return NumericValue(min) < (digits == 1 ? 1 : 10);
}

bool MinAboveMax(std::string_view min, std::string_view max) {
  return NumericValue(min) > NumericValue(max);
}

bool NoPositiveDifference(const std::array<NumberRange, 5>& ranges) {
  const double firstDenominatorMin = NumericValue(ranges[3].min);
  const double secondDenominatorMax = NumericValue(ranges[4].max);
  // When either denominator bound is not above 0, the test is not made and false is returned.
  if (!(firstDenominatorMin > 0 && secondDenominatorMax > 0)) return false;
  // The difference n1/d1 - n2/d2 is positive when n1*d2 > n2*d1. If even the largest n1*d2 can't
  // pass the smallest n2*d1, none can. For example, max n1 2 and max d2 4 give 8, while min n2 3
  // and min d1 3 give 9, so the ranges are refused.
  return NumericValue(ranges[1].max) * secondDenominatorMax <=
         NumericValue(ranges[2].min) * firstDenominatorMin;
}

std::optional<std::string> RangeFault(std::int16_t digits, std::string_view min,
                                      std::string_view max) {
  const auto size = static_cast<std::size_t>(digits);
  // For example, a 2-digit range with min "5" fails here for its length.
  if ((digits != 1 && digits != 2) || min.size() != size || max.size() != size || !AllDigits(min) ||
      !AllDigits(max)) {
    return digits == 2 ? std::string("the min and the max of a 2-digit number have 2 digits each")
                       : std::string("the min and the max of a 1-digit number have 1 digit each");
  }
  // Faults are tried in order (shape, then leading zero, then min above max), and the first one
  // found is returned.
  if (ZeroInFirstPosition(digits, min)) return std::string(kZeroFirstWords);
  if (MinAboveMax(min, max)) return std::string(kMinAboveMaxWords);
  return std::nullopt;
}

std::optional<std::string> RangesFault(ProblemType type, const std::array<std::int16_t, 5>& digits,
                                       const std::array<NumberRange, 5>& typed) {
  // The first faulty range wins, named by its number, as in "range 3: ...".
  for (std::size_t k = 1; k <= 4; ++k) {
    if (auto fault = RangeFault(digits[k], typed[k].min, typed[k].max)) {
      return "range " + std::to_string(k) + ": " + *fault;
    }
  }
  if (type == ProblemType::kSubtraction && NoPositiveDifference(typed)) {
    return std::string(kNoPositiveDifferenceWords);
  }
  return std::nullopt;
}

std::array<NumberRange, 5> StoredRanges(ProblemType type, const std::array<NumberRange, 5>& typed) {
  std::array<NumberRange, 5> r = typed;
  // The numerators are compared by value: as texts, "10" would come before
  // "5" and "9" after "12", and a two-digit first numerator over a one-digit
  // second would have its ranges widened (10-99 to 6-99, or 5-9 to 5-11)
  // where nothing needs to change.
  if (type != ProblemType::kSubtraction || r[3].min != r[4].min || r[3].max != r[4].max ||
      r[3].min != r[3].max) {
    // Only a Subtraction whose two denominators are one and the same fixed value is narrowed.
    return r;
  }
  // With equal denominators, only n1 > n2 gives a positive difference. For example, n1 3-9 over n2
  // 5-8 becomes n1 6-9.
  if (NumericValue(r[1].min) <= NumericValue(r[2].min)) {
    r[1].min = NumberText(static_cast<long>(NumericValue(r[2].min)) + 1);
  }
  // For example, n1 5-9 over n2 5-12, once n1's min is raised to 6, gets n2's max lowered from 12
  // to 8.
  if (NumericValue(r[2].max) >= NumericValue(r[1].max)) {
    r[2].max = NumberText(static_cast<long>(NumericValue(r[1].max)) - 1);
  }
  return r;
}
