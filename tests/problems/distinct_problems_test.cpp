// Distinct problems within a version: how many the ranges and choices allow
// (counted by hand), the shortfall that refuses a job, and a repeat replaced
// by the next free problem in a fixed order, never by drawing again.
#include "problems/distinct_problems.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "problems/job_problems.h"
#include "problems/problem_choices.h"
#include "records/problem_type.h"
#include "testkit/format_builder.h"
#include "testkit/test_machine.h"

namespace {

using Key = std::tuple<int, int, int, int>;

// Numerators 1-2, denominators 2-3: the fractions 1/2, 1/3, 2/2 and 2/3.
WorksheetFormat Tiny(const std::string& type) {
  return MakeFormat({.type = type,
                     .across = 3,
                     .down = 3,
                     .ranges = {{{"1", "2"}, {"1", "2"}, {"2", "3"}, {"2", "3"}}}});
}

TEST(DistinctProblems, TheCountOfWhatTheRangesAndChoicesAllow) {
  const ProblemChoices any{.distinct = true};
  const ProblemChoices like{.denominators = DenominatorChoice::kLike, .distinct = true};
  const ProblemChoices likeProper{
      .denominators = DenominatorChoice::kLike, .properOnly = true, .distinct = true};
  struct Case {
    WorksheetFormat format;
    ProblemChoices choices;
    std::uint64_t allowed;
  };
  const Case cases[] = {
      // Every number 1 to 9: 9^4.
      {MakeFormat({.type = "Addition"}), any, 6561},
      // Two values each: 2^4.
      {Tiny("Addition"), any, 16},
      // Like denominators: 2 numerators, 2 numerators, one denominator of 2.
      {Tiny("Multiplication"), like, 8},
      // Like and proper: over 2 only 1/2 + 1/2; over 3 two by two.
      {Tiny("Addition"), likeProper, 5},
      // A subtraction keeps a positive difference: of 1/3 < 1/2 < 2/3 < 2/2,
      // each pair in falling order, 4 choose 2.
      {Tiny("Subtraction"), any, 6},
      // Two-digit numbers 10 to 99 over fixed denominators 12: 90 x 90.
      {MakeFormat({.type = "Comparison",
                   .digits = {2, 2, 2, 2},
                   .ranges = {{{"10", "99"}, {"10", "99"}, {"12", "12"}, {"12", "12"}}}}),
       any, 8100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format.problemType + " " + std::to_string(c.allowed));
    EXPECT_EQ(DistinctProblemsAllowed(c.format, c.choices), c.allowed);
    EXPECT_EQ(DistinctShortfall(c.format, c.allowed, c.choices), "");
    EXPECT_EQ(DistinctShortfall(c.format, c.allowed + 1, c.choices),
              "the ranges allow only " + std::to_string(c.allowed) + " different problems, " +
                  std::to_string(c.allowed + 1) + " are needed");
    // Without the choice nothing is refused.
    ProblemChoices repeats = c.choices;
    repeats.distinct = false;
    EXPECT_EQ(DistinctShortfall(c.format, c.allowed + 1, repeats), "");
  }
  // The text fits the screens' bottom row with its frame.
  EXPECT_LE(DistinctShortfall(Tiny("Addition"), 250, any).size() + 16, 80u);
}

TEST(DistinctProblems, ARepeatBecomesTheNextFreeProblemInTheFixedOrder) {
  const WorksheetFormat format = Tiny("Addition");
  // The second numerator turns fastest: 1/2 + 1/2 repeated becomes 1/2 + 2/2,
  // then (2/2 taken) 1/2 + 1/3.
  std::vector<DrawnProblem> problems = {{1, 1, 2, 2}, {1, 1, 2, 2}, {1, 1, 2, 2}, {2, 2, 3, 3}};
  MakeDistinct(format, {.distinct = true}, problems);
  const std::vector<Key> expected = {{1, 1, 2, 2}, {1, 2, 2, 2}, {1, 1, 2, 3}, {2, 2, 3, 3}};
  std::vector<Key> got;
  for (const DrawnProblem& p : problems) got.emplace_back(p.n1, p.n2, p.d1, p.d2);
  EXPECT_EQ(got, expected);
  // Past the end of every range the walk starts again from their beginnings.
  std::vector<DrawnProblem> last = {{2, 2, 3, 3}, {2, 2, 3, 3}};
  MakeDistinct(format, {.distinct = true}, last);
  EXPECT_EQ(std::make_tuple(last[1].n1, last[1].n2, last[1].d1, last[1].d2),
            std::make_tuple(1, 1, 2, 2));
}

TEST(DistinctProblems, AsManyProblemsAsTheRangesAllowAreEveryOneOfThem) {
  struct Case {
    WorksheetFormat format;
    ProblemChoices choices;
  };
  const Case cases[] = {
      {Tiny("Addition"), {.distinct = true}},
      {Tiny("Addition"),
       {.denominators = DenominatorChoice::kLike, .properOnly = true, .distinct = true}},
      {Tiny("Subtraction"), {.distinct = true}},
      {Tiny("Division"), {.denominators = DenominatorChoice::kUnlike, .distinct = true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format.problemType);
    const std::uint64_t allowed = DistinctProblemsAllowed(c.format, c.choices);
    // All alike, the worst a draw can do, and a first problem that keeps them.
    ProblemChoices drawing = c.choices;
    drawing.distinct = false;
    TestRandom random;
    random.Seed(3);
    const DrawnProblem first =
        ChoiceSpace(RangeLimitsOf(c.format), drawing, TypeOf(c.format) == ProblemType::kSubtraction)
            .Draw(random);
    std::vector<DrawnProblem> problems(allowed, first);
    MakeDistinct(c.format, c.choices, problems);
    std::set<Key> seen;
    for (const DrawnProblem& p : problems) {
      EXPECT_TRUE(seen.emplace(p.n1, p.n2, p.d1, p.d2).second);
      EXPECT_TRUE(ProblemKeepsChoices(p, drawing));
      if (TypeOf(c.format) == ProblemType::kSubtraction) {
        EXPECT_GT(p.n1 * p.d2, p.n2 * p.d1);
      }
    }
    EXPECT_EQ(seen.size(), allowed);
  }
}

TEST(DistinctProblems, AVersionOfLikeProperFractionsHoldsNoRepeatAndItsAnswersFollow) {
  // One-digit like denominators, proper: 1/2 + 1/2 came up three times on
  // one sheet of such a set before.
  const WorksheetFormat format = MakeFormat({.type = "Addition", .across = 4, .down = 5});
  const ProblemChoices choices{
      .denominators = DenominatorChoice::kLike, .properOnly = true, .distinct = true};
  ProblemChoices drawing = choices;
  drawing.distinct = false;
  int repeatsBefore = 0;
  for (std::uint64_t seed = 1; seed <= 28; ++seed) {
    TestRandom random;
    random.Seed(seed);
    ProblemSet drawn;
    DrawProblems(format, 5, random, drawn, drawing);
    ProblemSet set = drawn;
    MakeDistinct(format, choices, set);
    std::set<Key> seen;
    std::set<Key> seenBefore;
    for (std::size_t page = 1; page <= 5; ++page) {
      for (std::size_t i = 1; i <= 5; ++i) {
        for (std::size_t j = 1; j <= 4; ++j) {
          const auto& t = set.tables;
          const Key key{t[1][page][i][j], t[2][page][i][j], t[3][page][i][j], t[4][page][i][j]};
          EXPECT_TRUE(seen.insert(key).second) << "seed " << seed;
          const auto& b = drawn.tables;
          const Key before{b[1][page][i][j], b[2][page][i][j], b[3][page][i][j], b[4][page][i][j]};
          if (!seenBefore.insert(before).second) ++repeatsBefore;
          // A problem left alone keeps its answer; a replaced one has its own.
          const long n = std::get<0>(key) * std::get<3>(key) + std::get<1>(key) * std::get<2>(key);
          const long d = std::get<2>(key) * std::get<3>(key);
          EXPECT_EQ(n * t[6][page][i][j], d * t[5][page][i][j]) << "seed " << seed;
        }
      }
    }
  }
  // The draw alone repeats: the choice mended something.
  EXPECT_GT(repeatsBefore, 0);
}

}  // namespace
