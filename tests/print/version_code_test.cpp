// Version codes: typed in either case, never mistaken for a numeric seed,
// and each one stands for exactly one seed.
#include "print/version_code.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

TEST(VersionCode, WhatCountsAsACode) {
  struct Case {
    std::string typed;
    std::string code;  // empty: no code
  };
  const Case cases[] = {
      {"K7M2PX", "K7M2PX"},
      {"k7m2px", "K7M2PX"},
      {" AB2345 ", "AB2345"},
      {"ZZZZZZ", "ZZZZZZ"},
      {"A99999", "A99999"},
      // Digits only are a numeric seed, never a code.
      {"123456", ""},
      {"7KM2PX", ""},  // a code starts with a letter
      // The characters that read alike are not used at all.
      {"K7M2P0", ""},
      {"K7M2PO", ""},
      {"K7M2P1", ""},
      {"K7M2PI", ""},
      {"K7M2PL", ""},
      {"K7M2PU", ""},
      {"K7M2P", ""},
      {"K7M2PXX", ""},
      {"K7-2PX", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("\"" + c.typed + "\"");
    const auto parsed = ParseVersionCode(c.typed);
    if (c.code.empty()) {
      EXPECT_FALSE(parsed.has_value());
    } else {
      ASSERT_TRUE(parsed.has_value());
      EXPECT_EQ(*parsed, c.code);
    }
  }
}

TEST(VersionCode, EachCodeIsOneSeedAboveEveryClockSeed) {
  // The clock gives the time of day in microseconds: below 86400 * 10^6.
  constexpr std::uint64_t kLargestClockSeed = 86400 * std::uint64_t{1000000};
  for (const std::string code : {"AAAAAA", "K7M2PX", "ZZZZZZ", "B23456", "Z99999"}) {
    SCOPED_TRACE(code);
    const std::uint64_t seed = SeedOfCode(code);
    EXPECT_GT(seed, kLargestClockSeed);
    EXPECT_EQ(CodeOfSeed(seed), code);
  }
  EXPECT_NE(SeedOfCode("AAAAAA"), SeedOfCode("AAAAAB"));
  for (const std::uint64_t seed :
       {std::uint64_t{0}, std::uint64_t{7}, std::uint64_t{47100000000}, kLargestClockSeed}) {
    EXPECT_FALSE(CodeOfSeed(seed).has_value()) << seed;
  }
}

TEST(VersionCode, ASetStartsFromTheCodeOfItsSeedAndNeverRepeats) {
  VersionCodes fromCode(SeedOfCode("K7M2PX"));
  EXPECT_EQ(fromCode.Next(), "K7M2PX");

  // Any other seed starts somewhere, always the same place for the same seed.
  VersionCodes a(47100000000ULL);
  VersionCodes b(47100000000ULL);
  std::set<std::string> seen;
  for (int i = 0; i < 99; ++i) {
    const std::string code = a.Next();
    EXPECT_EQ(code, b.Next());
    EXPECT_EQ(ParseVersionCode(code), code);
    seen.insert(code);
  }
  EXPECT_EQ(seen.size(), 99u);
  // The second code of a set started from its first code is the second code.
  VersionCodes first(47100000000ULL);
  const std::string one = first.Next();
  const std::string two = first.Next();
  VersionCodes restarted(SeedOfCode(one));
  EXPECT_EQ(restarted.Next(), one);
  EXPECT_EQ(restarted.Next(), two);
}

}  // namespace
