/*
 * Checks the real clock and random source. The clock gives the date as MM-DD-YYYY, the time as
 * 24-hour HH:MM:SS, and seconds since midnight within one day. Two sources with the same seed must
 * draw identical sequences in [0, 1) with a mean near one half. Seeds 1 and 2 must not match on
 * any of 100 draws.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <regex>

#include "platform/system_clock.h"
#include "platform/system_random.h"

namespace {
TEST(SystemClock, GivesTheDateAndTimeInThePcForms) {
  SystemClock clock;
  EXPECT_TRUE(std::regex_match(clock.DateText(), std::regex(R"((0[1-9]|1[0-2])-[0-3]\d-\d{4})")))
      << clock.DateText();
  EXPECT_TRUE(std::regex_match(clock.TimeText(), std::regex(R"(([01]\d|2[0-3]):[0-5]\d:[0-5]\d)")))
      << clock.TimeText();
  double seconds = clock.SecondsSinceMidnight();
  EXPECT_GE(seconds, 0.0);
  EXPECT_LT(seconds, 86400.0);
}

TEST(SystemRandom, SameSeedSameSequenceAndFractionsBelowOne) {
  SystemRandom a;
  SystemRandom b;
  a.Seed(47100);
  b.Seed(47100);
  double sum = 0;
  bool sawFineBits = false;
  const int kDraws = 100000;
  for (int i = 0; i < kDraws; ++i) {
    double r = a.Next();
    ASSERT_EQ(r, b.Next());
    ASSERT_GE(r, 0.0);
    ASSERT_LT(r, 1.0);
    sum += r;
    // More than 32 bits of fraction show up somewhere.
    if (std::fmod(r * 4294967296.0, 1.0) != 0.0) sawFineBits = true;
  }
  // For 100000 uniform draws the standard error of the mean is about 0.289 / 316, under 0.001, so
  // 0.01 leaves a wide margin.
  EXPECT_NEAR(sum / kDraws, 0.5, 0.01);
  EXPECT_TRUE(sawFineBits);
}

TEST(SystemRandom, NeighbouringSeedsGiveUnrelatedSequences) {
  SystemRandom a;
  SystemRandom b;
  a.Seed(1);
  b.Seed(2);
  int same = 0;
  for (int i = 0; i < 100; ++i) same += a.Next() == b.Next() ? 1 : 0;
  EXPECT_EQ(same, 0);
}
}  // namespace
