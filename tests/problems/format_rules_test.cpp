/*
 * Checks the rules a worksheet format's entries must keep before they are accepted: each typed
 * range on its own, the four ranges together for a problem type, the change made to subtraction
 * ranges over one fixed denominator before they are stored, the digit count of each number, and
 * the across and down counts. Each checker returns nullopt when the entry is accepted and
 * otherwise the message to show, so the tests compare whole texts. Range and digit arrays are
 * indexed 1 to 4 for the first numerator, second numerator, first denominator and second
 * denominator, and slot 0 is left unused.
 */
#include "problems/format_rules.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace {

// These texts are compared in full, so any change to the wording of a message must be made here as
// well.
const std::string kZero = "Zero cannot be used in the first position (please reselect)";
const std::string kOrder = "The min is greater than the max (please reselect)";
const std::string kNegative =
    "These ranges will result in all zero or negative answers (please reselect)";
const std::string kOneDigit = "the min and the max of a 1-digit number have 1 digit each";
const std::string kTwoDigits = "the min and the max of a 2-digit number have 2 digits each";

// One RangeFault case: the digit count of the number, the min and the max exactly as typed, and
// the expected message, or nullopt when the range is accepted.
struct RangeCase {
  std::int16_t digits;
  std::string min, max;
  std::optional<std::string> fault;
};

TEST(RangeFault, AcceptsWhatTheEditorCanConfirmInItsOwnWords) {
  // Typed texts are not trimmed or read leniently, so a leading space, a plus sign, a letter or an
  // empty entry all fail the digit-count rule. A leading zero only in the max, as in 10 to 05, is
  // not the zero fault; that pair fails the order check instead, since 10 is above 5.
  const RangeCase cases[] = {
      {1, "1", "9", std::nullopt},
      {1, "4", "4", std::nullopt},
      {2, "10", "99", std::nullopt},
      {2, "37", "52", std::nullopt},
      // A zero in the first position, whatever the max.
      {1, "0", "9", kZero},
      {2, "05", "09", kZero},
      {2, "00", "99", kZero},
      // The zero check comes before the order check, as on the screen.
      {1, "0", "0", kZero},
      {1, "9", "1", kOrder},
      {2, "20", "15", kOrder},
      {2, "10", "05", kOrder},
      // The editor types exactly as many digits as the number has.
      {2, "5", "9", kTwoDigits},
      {2, "10", "100", kTwoDigits},
      {1, "10", "12", kOneDigit},
      {1, "", "9", kOneDigit},
      {1, "1", "x", kOneDigit},
      {1, " 1", "9", kOneDigit},
      {2, "+1", "99", kTwoDigits},
  };
  for (const RangeCase& c : cases) {
    EXPECT_EQ(RangeFault(c.digits, c.min, c.max), c.fault)
        << c.digits << " digits, " << c.min << "-" << c.max;
  }
}

// Slot 0 stays an empty range so that ranges 1 to 4 sit at the index of their own number, which is
// the number RangesFault puts in its "range k: " prefix.
std::array<NumberRange, 5> Ranges(const NumberRange& n1, const NumberRange& n2,
                                  const NumberRange& d1, const NumberRange& d2) {
  return {NumberRange{}, n1, n2, d1, d2};
}

TEST(RangesFault, NamesTheRangeByItsNumberThenChecksTheDifferences) {
  const std::array<std::int16_t, 5> ones{0, 1, 1, 1, 1};
  EXPECT_EQ(RangesFault(ProblemType::kAddition, ones,
                        Ranges({"1", "9"}, {"1", "9"}, {"0", "9"}, {"1", "9"})),
            "range 3: " + kZero);
  EXPECT_EQ(RangesFault(ProblemType::kAddition, ones,
                        Ranges({"1", "9"}, {"1", "9"}, {"1", "9"}, {"9", "8"})),
            "range 4: " + kOrder);
  // 2/9 at most against 5/9 at least: no positive difference.
  const auto negative = Ranges({"1", "2"}, {"5", "9"}, {"9", "9"}, {"2", "9"});
  // Subtraction is refused because even the largest first fraction, 2/9, is not above the smallest
  // second one, 5/9. The same ranges pass for addition, where the difference does not matter.
  EXPECT_EQ(RangesFault(ProblemType::kSubtraction, ones, negative), kNegative);
  EXPECT_EQ(RangesFault(ProblemType::kAddition, ones, negative), std::nullopt);
  // 3/2 against 5/9: some differences are positive.
  EXPECT_EQ(RangesFault(ProblemType::kSubtraction, ones,
                        Ranges({"1", "3"}, {"5", "9"}, {"2", "9"}, {"2", "9"})),
            std::nullopt);
}

TEST(StoredRanges, MovesTheNumeratorsApartOnlyOverOneFixedDenominator) {
  struct Case {
    ProblemType type;
    std::array<NumberRange, 5> typed, stored;
  };
  // Over one fixed denominator, the first numerator's min is raised to one above the second's min,
  // and the second's max is lowered to one below the first's max: 3 to 7 and 3 to 9 become 4 to 7
  // and 3 to 6. A moved value comes back two characters wide with a leading space. Nothing moves
  // when the first numerator's least value is already above the second's greatest, compared as
  // numbers.
  const Case cases[] = {
      // One denominator, 5 and 5: the first numerator from 2, the second up to 8.
      {ProblemType::kSubtraction, Ranges({"1", "9"}, {"1", "9"}, {"5", "5"}, {"5", "5"}),
       Ranges({" 2", "9"}, {"1", " 8"}, {"5", "5"}, {"5", "5"})},
      {ProblemType::kSubtraction, Ranges({"3", "7"}, {"3", "9"}, {"12", "12"}, {"12", "12"}),
       Ranges({" 4", "7"}, {"3", " 6"}, {"12", "12"}, {"12", "12"})},
      // Already apart: nothing moves.
      {ProblemType::kSubtraction, Ranges({"5", "9"}, {"1", "4"}, {"5", "5"}, {"5", "5"}),
       Ranges({"5", "9"}, {"1", "4"}, {"5", "5"}, {"5", "5"})},
      // By value, not as texts: 10 is above 9.
      {ProblemType::kSubtraction, Ranges({"10", "99"}, {"1", "9"}, {"7", "7"}, {"7", "7"}),
       Ranges({"10", "99"}, {"1", "9"}, {"7", "7"}, {"7", "7"})},
      // Denominators that vary, or differ, or another type: as typed.
      {ProblemType::kSubtraction, Ranges({"1", "9"}, {"1", "9"}, {"5", "6"}, {"5", "6"}),
       Ranges({"1", "9"}, {"1", "9"}, {"5", "6"}, {"5", "6"})},
      {ProblemType::kSubtraction, Ranges({"1", "9"}, {"1", "9"}, {"5", "5"}, {"6", "6"}),
       Ranges({"1", "9"}, {"1", "9"}, {"5", "5"}, {"6", "6"})},
      {ProblemType::kAddition, Ranges({"1", "9"}, {"1", "9"}, {"5", "5"}, {"5", "5"}),
       Ranges({"1", "9"}, {"1", "9"}, {"5", "5"}, {"5", "5"})},
  };
  for (const Case& c : cases) {
    const std::array<NumberRange, 5> stored = StoredRanges(c.type, c.typed);
    // Only ranges 1 to 4 are compared, because slot 0 holds no range.
    for (std::size_t k = 1; k <= 4; ++k) {
      EXPECT_EQ(stored[k].min, c.stored[k].min) << "range " << k << " from " << c.typed[1].min;
      EXPECT_EQ(stored[k].max, c.stored[k].max) << "range " << k << " from " << c.typed[1].min;
    }
  }
}

TEST(DigitRules, TheSecondDenominatorOfOneSubtractionIsNotAsked) {
  const std::array<std::int16_t, 5> forcedCase{0, 1, 2, 2, 2};
  // For this subtraction the digit count of the second denominator comes back as 2 and is not
  // asked. With the same digits for addition, or with a two-digit first numerator, it is still
  // asked.
  EXPECT_EQ(ForcedSecondDenominatorDigits(ProblemType::kSubtraction, forcedCase), 2);
  EXPECT_EQ(ForcedSecondDenominatorDigits(ProblemType::kAddition, forcedCase), std::nullopt);
  EXPECT_EQ(ForcedSecondDenominatorDigits(ProblemType::kSubtraction, {0, 2, 2, 2, 1}),
            std::nullopt);

  EXPECT_EQ(DigitsFault(ProblemType::kSubtraction, forcedCase), std::nullopt);
  // Under subtraction, a one-digit second denominator with these other digit counts is a fault.
  // Addition accepts the same counts.
  EXPECT_NE(DigitsFault(ProblemType::kSubtraction, {0, 1, 2, 2, 1}), std::nullopt);
  EXPECT_EQ(DigitsFault(ProblemType::kAddition, {0, 1, 2, 2, 1}), std::nullopt);
  // A digit count outside 1 to 2 is reported by its number, 1 to 4.
  EXPECT_EQ(DigitsFault(ProblemType::kDivision, {0, 1, 3, 1, 1}), "number 2 has 1 or 2 digits");
  EXPECT_EQ(DigitsFault(ProblemType::kDivision, {0, 1, 1, 1, 0}), "number 4 has 1 or 2 digits");
}

TEST(LayoutRules, AcrossThreeToFiveDownThreeToTen) {
  struct Case {
    double typed;
    CountLimits limits;
    std::optional<std::int16_t> count;
  };
  // Typed counts are doubles: 4.4 is accepted as 4. Negative values and values past the limits,
  // such as 40000, give no count.
  const Case cases[] = {
      {3, kAcrossLimits, 3},
      {5, kAcrossLimits, 5},
      {2, kAcrossLimits, std::nullopt},
      {6, kAcrossLimits, std::nullopt},
      {10, kDownLimits, 10},
      {11, kDownLimits, std::nullopt},
      {-4, kDownLimits, std::nullopt},
      {4.4, kDownLimits, 4},
      {40000, kDownLimits, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(AcceptedCount(c.typed, c.limits), c.count) << c.typed;

  EXPECT_EQ(AcrossFault("4"), std::nullopt);
  EXPECT_EQ(DownFault("10"), std::nullopt);
  // The text forms accept plain digits only. A sign, a space, a trailing letter, an empty entry or
  // a number too long to hold all get the same range message.
  for (const char* bad : {"2", "6", "", "4x", "+4", " 4", "99999999999999999999"}) {
    EXPECT_EQ(AcrossFault(bad), "problems across a page: 3 to 5") << bad;
  }
  EXPECT_EQ(DownFault("11"), "problems down a page: 3 to 10");
}

}  // namespace
