/*
 * Tests the fraction arithmetic on int16_t values: reducing to lowest terms, splitting into a
 * whole part and a remainder, and exact comparison. Reduction is also checked pair by pair against
 * a trial-division routine, over every small pair and over a sample of the products that two-digit
 * numbers give, up to 19602 over 9801.
 */
#include "problems/fraction.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {
struct ReduceCase {
  std::int16_t numerator, denominator, wantNumerator, wantDenominator;
};

TEST(ReduceFraction, BringsPairsToLowestTerms) {
  // A zero numerator comes back unchanged, so 0/6 stays 0/6 and is not reduced to 0/1.
  const ReduceCase cases[] = {
      {12, 18, 2, 3}, {8, 4, 2, 1},   {9801, 9801, 1, 1},  {3, 56, 3, 56},           {0, 6, 0, 6},
      {16, 64, 1, 4}, {10, 12, 5, 6}, {19602, 9801, 2, 1}, {9797, 9801, 9797, 9801}, {4, 16, 1, 4},
      {1, 1, 1, 1},
  };
  for (const ReduceCase& c : cases) {
    std::int16_t n = c.numerator;
    std::int16_t d = c.denominator;
    ReduceFraction(n, d);
    EXPECT_EQ(n, c.wantNumerator) << c.numerator << "/" << c.denominator;
    EXPECT_EQ(d, c.wantDenominator) << c.numerator << "/" << c.denominator;
  }
}

// Trial division as the program's arithmetic was first written: divisors from
// 1 up to the first smaller value, starting again at 2 after every hit.
void TrialDivision(std::int16_t& numerator, std::int16_t& denominator) {
  auto small = [&] { return numerator < denominator ? numerator : denominator; };
  auto large = [&] { return numerator < denominator ? denominator : numerator; };
  // The limit is fixed from the starting smaller value, and the break stops the loop once t passes
  // the current one. Example with 12/18: t=1 divides both and the loop restarts at 2, giving 6/9.
  // Then 3 divides both, giving 2/3. At 2/3, 2 does not divide 3, and t=3 passes the smaller value
  // 2, so the loop ends.
  const int limit = small();
  for (int t = 1; t <= limit;) {
    if (t - 1 == small()) break;
    if (small() % t == 0 && large() % t == 0) {
      numerator = static_cast<std::int16_t>(numerator / t);
      denominator = static_cast<std::int16_t>(denominator / t);
      t = 2;
    } else {
      ++t;
    }
  }
}

TEST(ReduceFraction, AgreesWithTrialDivisionOverTheValuesThatOccur) {
  auto check = [](int a, int b) {
    std::int16_t n = static_cast<std::int16_t>(a), d = static_cast<std::int16_t>(b);
    std::int16_t rn = n, rd = d;
    ReduceFraction(n, d);
    TrialDivision(rn, rd);
    ASSERT_EQ(n, rn) << a << "/" << b;
    ASSERT_EQ(d, rd) << a << "/" << b;
  };
  // Every numerator from 0 to 240 is tried over every denominator from 1 to 240. The strided
  // samples below stay within int16_t.
  for (int a = 0; a <= 240; ++a) {
    for (int b = 1; b <= 240; ++b) check(a, b);
  }
  // Products of two-digit numbers, as answers are made.
  for (int a = 9000; a <= 19602; a += 37) {
    for (int b = 9000; b <= 9801; b += 13) check(a, b);
  }
}

TEST(SplitMixed, GivesWholePartAndRemainder) {
  struct Case {
    std::int16_t numerator, denominator, whole, remainder;
  };
  const Case cases[] = {
      {7, 3, 2, 1}, {6, 3, 2, 0}, {5, 5, 1, 0}, {2, 3, 0, 0}, {19602, 9801, 2, 0}};
  for (const Case& c : cases) {
    // Both outputs start at -1, so an output the call never writes shows up as a failure. A proper
    // fraction such as 2/3 is expected to give whole 0 and remainder 0.
    std::int16_t whole = -1;
    std::int16_t remainder = -1;
    SplitMixed(c.numerator, c.denominator, whole, remainder);
    EXPECT_EQ(whole, c.whole) << c.numerator << "/" << c.denominator;
    EXPECT_EQ(remainder, c.remainder) << c.numerator << "/" << c.denominator;
  }
}

TEST(CompareFractions, IsExact) {
  struct Case {
    int a, b, c, d, want;
  };
  const Case cases[] = {
      {1, 3, 2, 6, 0}, {3, 7, 3, 8, 1},     {3, 8, 3, 7, -1},
      {1, 2, 2, 4, 0}, {98, 99, 97, 98, 1}, {19602, 9801, 2, 1, 0},
  };
  // The expected result is -1, 0 or 1 by value, so 98/99 against 97/98 must give 1 even though the
  // cross products, 9604 and 9603, differ by only one.
  for (const Case& c : cases) {
    EXPECT_EQ(CompareFractions(c.a, c.b, c.c, c.d), c.want)
        << c.a << "/" << c.b << " vs " << c.c << "/" << c.d;
  }
}
}  // namespace
