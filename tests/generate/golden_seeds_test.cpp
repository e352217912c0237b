// A seed is a promise to the teacher: the same format, page count and seed
// print the same problems again, months later. These cases run the real
// random generator and the real draw and hold them to the problems committed
// in tests/fixtures/golden_seeds.txt (tests/terminal/golden_seeds_test.sh
// holds the real program's printout to the same file).
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "generate/generate_problems.h"
#include "golden_problem_lines.h"
#include "platform/system_random.h"
#include "problems/job_problems.h"
#include "records/problem_set.h"
#include "records/worksheet_format.h"
#include "testkit/test_helpers.h"

namespace {

struct GoldenCase {
  WorksheetFormat format;
  std::int16_t pages = 0;
  std::uint64_t seed = 0;
  std::vector<std::string> problems;  // as the fixture writes them
};

NumberRange RangeOf(const std::string& text) {
  const std::size_t dash = text.find('-');
  return {text.substr(0, dash), dash == std::string::npos ? "" : text.substr(dash + 1)};
}

// case NAME TYPE ACROSS DOWN D1 D2 D3 D4 R1 R2 R3 R4 pages P seed S, then
// one line per problem.
std::vector<GoldenCase> ReadGoldenCases() {
  std::istringstream file(
      ReadFileBytes(std::string(KV_SOURCE_DIR) + "/tests/fixtures/golden_seeds.txt"));
  std::vector<GoldenCase> cases;
  std::string line;
  while (std::getline(file, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string first;
    words >> first;
    if (first != "case") {
      if (cases.empty()) continue;
      cases.back().problems.push_back(line);
      continue;
    }
    GoldenCase c;
    int across = 0, down = 0, pages = 0;
    std::string pagesWord, seedWord;
    words >> c.format.name >> c.format.problemType >> across >> down;
    for (std::size_t k = 1; k <= 4; ++k) words >> c.format.digits[k];
    for (std::size_t k = 1; k <= 4; ++k) {
      std::string range;
      words >> range;
      c.format.ranges[k] = RangeOf(range);
    }
    words >> pagesWord >> pages >> seedWord >> c.seed;
    EXPECT_TRUE(words && pagesWord == "pages" && seedWord == "seed") << "malformed: " << line;
    c.format.acrossCount = static_cast<std::int16_t>(across);
    c.format.downCount = static_cast<std::int16_t>(down);
    c.pages = static_cast<std::int16_t>(pages);
    cases.push_back(c);
  }
  return cases;
}

TEST(GoldenSeeds, TheRealGeneratorDrawsTheCommittedProblems) {
  const std::vector<GoldenCase> cases = ReadGoldenCases();
  // Every problem type, one- and two-digit numbers, one to five pages.
  ASSERT_GE(cases.size(), 5u);
  for (const GoldenCase& c : cases) {
    SCOPED_TRACE(c.format.name + " seed " + std::to_string(c.seed));
    SystemRandom random;
    const ProblemSet set = DrawJobProblems(c.format, c.pages, c.seed, random);
    EXPECT_EQ(set.seed, c.seed);
    EXPECT_EQ(set.pageCount, c.pages);
    const std::vector<std::string> got = ProblemLines(c.format, set);
    ASSERT_EQ(c.problems.size(),
              static_cast<std::size_t>(c.pages * c.format.acrossCount * c.format.downCount))
        << "the fixture lists one line per problem";
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], c.problems[i]);
  }
}

// The generator itself, apart from any draw: the first outputs of xoshiro256**
// seeded through SplitMix64 from 0, as the published reference gives them.
TEST(GoldenSeeds, TheGeneratorIsXoshiro256StarStarSeededBySplitMix) {
  SystemRandom random;
  random.Seed(0);
  // SplitMix64 from 0 gives e220a8397b1dcdaf, 6e789e6aa1b965f4, 06c45d188009454f,
  // f88bb8a8724c81ec as the state; the first two outputs of xoshiro256** on it:
  const std::uint64_t first = random.NextBits();
  const std::uint64_t second = random.NextBits();
  EXPECT_EQ(first, 0x99EC5F36CB75F2B4ull);
  EXPECT_EQ(second, 0xBF6E1F784956452Aull);
}

}  // namespace
