/*
 * Pins how numbers become text and text becomes numbers. A blank takes the place of a plus sign, a
 * lenient reader takes a leading number, one check accepts a whole-line entry, and rounding into
 * 16 bits throws Failure on overflow.
 */
#include "screen/number_text.h"

#include <gtest/gtest.h>

#include "records/failure.h"

namespace {

TEST(NumberText, LeadingBlankForZeroAndPositiveMinusForNegative) {
  EXPECT_EQ(NumberText(7), " 7");
  EXPECT_EQ(NumberText(0), " 0");
  EXPECT_EQ(NumberText(-3), "-3");
  EXPECT_EQ(NumberText(23), " 23");
  EXPECT_EQ(NumberItem(7), " 7 ");
  EXPECT_EQ(NumberItem(-3), "-3 ");
}

TEST(NumericValue, ReadsTheNumberAtTheStartAfterBlanks) {
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {" 12", 12}, {"12", 12},    {"  -4", -4}, {"+5", 5},   {"3.5", 3.5},
      {".5", 0.5}, {"1e3", 1000}, {"2D2", 200}, {"7abc", 7}, {"abc", 0},
      {"", 0},     {"-", 0},      {"1e", 1},    {"08", 8},   {"12 34", 12},
  };
  // A 'D' exponent reads like 'e', and an exponent without digits is ignored. Text with no number
  // at its start, including empty text, gives 0.
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(NumericValue(c.text), c.value) << c.text;
}

TEST(IsNumberEntry, WholeLineMustBeOneNumber) {
  // Empty text counts as a valid entry.
  EXPECT_TRUE(IsNumberEntry(""));
  EXPECT_TRUE(IsNumberEntry("  4 "));
  EXPECT_TRUE(IsNumberEntry("-2.5e1"));
  EXPECT_FALSE(IsNumberEntry("4x"));
  EXPECT_FALSE(IsNumberEntry("abc"));
  EXPECT_FALSE(IsNumberEntry("1 2"));
}

TEST(ToInt16, RoundsHalfToEvenAndRefusesOverflow) {
  // Halves go to the even neighbour, so 32767.5 would round to 32768 and is refused.
  EXPECT_EQ(ToInt16(2.5), 2);
  EXPECT_EQ(ToInt16(3.5), 4);
  EXPECT_EQ(ToInt16(-2.5), -2);
  EXPECT_EQ(ToInt16(2.4999), 2);
  EXPECT_EQ(ToInt16(32767.4), 32767);
  EXPECT_EQ(ToInt16(-32768), -32768);
  EXPECT_FALSE(FitsInt16(32767.5));
  EXPECT_FALSE(FitsInt16(99999));
  EXPECT_FALSE(FitsInt16(NumericValue("1e400")));
  try {
    ToInt16(99999);
    FAIL();
  } catch (const Failure& f) {
    EXPECT_EQ(f.code, 6);
  }
}
}  // namespace
