// Problems that fit the lesson: what the choices mean for one problem, how
// many problems a format's ranges leave (against a count by brute force),
// the conflicts that refuse a job, and that every problem drawn keeps them.
#include "problems/problem_choices.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "problems/job_problems.h"
#include "problems/problem_core.h"
#include "records/problem_type.h"
#include "testkit/format_builder.h"
#include "testkit/test_machine.h"

namespace {

constexpr ProblemChoices kAny{};

// Every combination of the three choices but the defaults.
std::vector<ProblemChoices> AllChoices() {
  std::vector<ProblemChoices> all;
  for (DenominatorChoice d :
       {DenominatorChoice::kAny, DenominatorChoice::kLike, DenominatorChoice::kUnlike}) {
    for (bool proper : {false, true}) {
      for (bool noWhole : {false, true}) {
        all.push_back({.denominators = d, .properOnly = proper, .noWhole = noWhole});
      }
    }
  }
  return all;
}

std::string Describe(const ProblemChoices& c) {
  const char* d = c.denominators == DenominatorChoice::kLike     ? "like"
                  : c.denominators == DenominatorChoice::kUnlike ? "unlike"
                                                                 : "any";
  return std::string(d) + (c.properOnly ? " proper" : "") + (c.noWhole ? " no-whole" : "");
}

TEST(ProblemChoices, APrintedProblemKeepsThemOrNot) {
  struct Case {
    DrawnProblem p;  // n1, n2, d1, d2
    ProblemChoices choices;
    bool keeps;
  };
  const ProblemChoices like{.denominators = DenominatorChoice::kLike};
  const ProblemChoices unlike{.denominators = DenominatorChoice::kUnlike};
  const ProblemChoices proper{.properOnly = true};
  const ProblemChoices noWhole{.noWhole = true};
  const Case cases[] = {
      {{1, 2, 5, 5}, like, true},
      {{1, 2, 5, 6}, like, false},
      {{1, 2, 5, 6}, unlike, true},
      {{1, 2, 5, 5}, unlike, false},
      // Equal values over different denominators are still unlike.
      {{1, 2, 2, 4}, unlike, true},
      {{2, 3, 3, 4}, proper, true},
      {{3, 3, 4, 3}, proper, false},   // 3/3 is not below 1
      {{5, 1, 4, 2}, proper, false},   // 5/4 is above 1
      {{5, 7, 4, 3}, noWhole, true},   // improper, but no whole number
      {{4, 1, 2, 3}, noWhole, false},  // 4/2
      {{3, 1, 1, 3}, noWhole, false},  // a denominator of 1
      {{6, 1, 6, 3}, noWhole, false},  // 6/6
      {{99, 98, 99, 97}, kAny, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ProblemKeepsChoices(c.p, c.choices), c.keeps)
        << c.p.n1 << "/" << c.p.d1 << " and " << c.p.n2 << "/" << c.p.d2 << " with "
        << Describe(c.choices);
  }
}

// The problems that keep the choices, counted one by one over all four
// numbers: the count the program makes without going through them.
std::uint64_t BruteCount(const std::array<std::array<int, 2>, 4>& r, const ProblemChoices& c,
                         bool subtraction) {
  std::uint64_t count = 0;
  for (int n1 = r[0][0]; n1 <= r[0][1]; ++n1) {
    for (int n2 = r[1][0]; n2 <= r[1][1]; ++n2) {
      for (int d1 = r[2][0]; d1 <= r[2][1]; ++d1) {
        for (int d2 = r[3][0]; d2 <= r[3][1]; ++d2) {
          const bool proper = n1 < d1 && n2 < d2;
          const bool whole = n1 % d1 == 0 || n2 % d2 == 0;
          if (c.properOnly && !proper) continue;
          if (c.noWhole && whole) continue;
          if (c.denominators == DenominatorChoice::kLike && d1 != d2) continue;
          if (c.denominators == DenominatorChoice::kUnlike && d1 == d2) continue;
          if (subtraction && n1 * d2 <= n2 * d1) continue;
          ++count;
        }
      }
    }
  }
  return count;
}

WorksheetFormat FormatOf(const std::string& type, const std::array<std::array<int, 2>, 4>& r) {
  std::array<NumberRange, 4> ranges;
  std::array<std::int16_t, 4> digits{};
  for (std::size_t k = 0; k < 4; ++k) {
    ranges[k] = {std::to_string(r[k][0]), std::to_string(r[k][1])};
    digits[k] = r[k][1] >= 10 ? 2 : 1;
    if (r[k][0] < 10 && r[k][1] >= 10) digits[k] = 2;
  }
  return MakeFormat({.type = type, .across = 3, .down = 3, .digits = digits, .ranges = ranges});
}

RangeLimits LimitsOf(const std::array<std::array<int, 2>, 4>& r) {
  RangeLimits v;
  for (std::size_t k = 1; k <= 4; ++k) {
    v.lo[k] = static_cast<std::int16_t>(r[k - 1][0]);
    v.hi[k] = static_cast<std::int16_t>(r[k - 1][1]);
  }
  return v;
}

// Small ranges of every kind: wide, one value, overlapping, apart, a
// denominator of 1, numerators all above the denominators.
const std::array<std::array<int, 2>, 4> kSmallRanges[] = {
    {{{1, 6}, {1, 6}, {1, 6}, {1, 6}}}, {{{1, 9}, {2, 5}, {3, 3}, {3, 3}}},
    {{{2, 7}, {1, 4}, {2, 5}, {4, 8}}}, {{{1, 3}, {5, 9}, {1, 2}, {6, 9}}},
    {{{5, 9}, {5, 9}, {1, 4}, {1, 4}}}, {{{4, 4}, {6, 6}, {2, 2}, {3, 3}}},
    {{{1, 8}, {1, 8}, {1, 1}, {2, 9}}}, {{{3, 5}, {1, 2}, {6, 6}, {5, 7}}},
};

TEST(ProblemChoices, CountsAgreeWithABruteForceCount) {
  for (const auto& r : kSmallRanges) {
    for (const bool subtraction : {false, true}) {
      for (const ProblemChoices& c : AllChoices()) {
        const std::uint64_t expected = BruteCount(r, c, subtraction);
        const ChoiceSpace space(LimitsOf(r), c, subtraction);
        EXPECT_EQ(space.Count(), expected)
            << Describe(c) << (subtraction ? ", subtraction" : "") << ", ranges " << r[0][0] << "-"
            << r[0][1] << " " << r[1][0] << "-" << r[1][1] << " / " << r[2][0] << "-" << r[2][1]
            << " " << r[3][0] << "-" << r[3][1];
        EXPECT_EQ(space.Possible(), expected > 0) << Describe(c);
        // A format is refused exactly when no problem keeps the choices.
        const WorksheetFormat format = FormatOf(subtraction ? "Subtraction" : "Addition", r);
        if (!FormatCanBeDrawn(format)) continue;
        EXPECT_EQ(ChoicesConflict(format, c).empty(), expected > 0 || c == kAny) << Describe(c);
      }
    }
  }
}

TEST(ProblemChoices, AnImpossibleCombinationIsNamed) {
  struct Case {
    const char* type;
    std::array<std::array<int, 2>, 4> ranges;
    ProblemChoices choices;
    const char* conflict;
  };
  const ProblemChoices like{.denominators = DenominatorChoice::kLike};
  const ProblemChoices unlike{.denominators = DenominatorChoice::kUnlike};
  // clang-format off
  const Case cases[] = {
      {"Addition", {{{1, 9}, {1, 9}, {3, 3}, {3, 3}}}, unlike,
       "denominators fixed at 3 cannot be unlike"},
      {"Comparison", {{{1, 9}, {1, 9}, {2, 5}, {6, 9}}}, like,
       "denominators 2-5 and 6-9 cannot be like"},
      {"Division", {{{1, 9}, {1, 9}, {4, 4}, {7, 7}}}, like,
       "denominators 4 and 7 cannot be like"},
      {"Multiplication", {{{5, 9}, {1, 9}, {1, 4}, {1, 9}}}, {.properOnly = true},
       "the first fraction's ranges hold no proper fraction"},
      {"Addition", {{{1, 9}, {10, 99}, {2, 9}, {10, 99}}},
       {.properOnly = true, .noWhole = true}, ""},
      {"Addition", {{{1, 9}, {6, 6}, {1, 9}, {1, 3}}}, {.noWhole = true},
       "the second fraction's ranges hold only whole numbers"},
      // Proper first fractions need a denominator of 6 (numerators 5-9 over
      // 2-6), proper second ones 8 or 9 (numerators 7-9 over 4-9).
      {"Addition", {{{5, 9}, {7, 9}, {2, 6}, {4, 9}}},
       {.denominators = DenominatorChoice::kLike, .properOnly = true},
       "no like denominators keep both fractions proper"},
      // Only 5/6 and 1/6..5/6 are proper: a single denominator on both sides.
      {"Addition", {{{5, 9}, {1, 9}, {2, 6}, {6, 6}}},
       {.denominators = DenominatorChoice::kUnlike, .properOnly = true},
       "unlike denominators cannot keep both fractions proper"},
      // Like denominators with every first numerator below every second one.
      {"Subtraction", {{{1, 3}, {4, 9}, {5, 9}, {2, 9}}}, like,
       "no subtraction with a positive difference keeps the choices"},
      {"Subtraction", {{{1, 9}, {1, 9}, {2, 9}, {2, 9}}},
       {.denominators = DenominatorChoice::kUnlike, .properOnly = true, .noWhole = true}, ""},
  };
  // clang-format on
  for (const Case& c : cases) {
    const WorksheetFormat format = FormatOf(c.type, c.ranges);
    ASSERT_TRUE(FormatCanBeDrawn(format)) << c.conflict;
    const std::string conflict = ChoicesConflict(format, c.choices);
    EXPECT_EQ(conflict, c.conflict) << c.type << " " << Describe(c.choices);
    // The screens show it on their bottom row between "  " and " (press a key)".
    EXPECT_LE(conflict.size() + 16, 80U) << conflict;
    ProblemSet set;
    TestRandom random;
    DrawProblems(format, 1, random, set, c.choices);
    EXPECT_EQ(set.pageCount, conflict.empty() ? 1 : 0) << "a refused job draws nothing";
  }
}

// The answer of a problem, worked out here: numerator and denominator in
// lowest terms, or the comparison code over 1.
std::array<std::int64_t, 2> Answer(ProblemType type, const DrawnProblem& p) {
  std::int64_t n = 0;
  std::int64_t d = 1;
  switch (type) {
    case ProblemType::kAddition: n = p.n1 * p.d2 + p.n2 * p.d1, d = p.d1 * p.d2; break;
    case ProblemType::kSubtraction: n = p.n1 * p.d2 - p.n2 * p.d1, d = p.d1 * p.d2; break;
    case ProblemType::kMultiplication: n = p.n1 * p.n2, d = p.d1 * p.d2; break;
    case ProblemType::kDivision: n = p.n1 * p.d2, d = p.n2 * p.d1; break;
    default: {
      const std::int64_t l = p.n1 * p.d2;
      const std::int64_t r = p.n2 * p.d1;
      return {l < r ? 1 : (l > r ? 2 : 3), 1};
    }
  }
  std::int64_t a = n;
  std::int64_t b = d;
  while (b != 0) {
    const std::int64_t t = a % b;
    a = b;
    b = t;
  }
  return {n / a, d / a};
}

TEST(ProblemChoices, EveryDrawnProblemKeepsThem) {
  // Wide and tight ranges of both digit counts; tight ones leave a handful
  // of problems, which must still be drawn at once and within the ranges.
  const std::array<std::array<int, 2>, 4> shapes[] = {
      {{{1, 9}, {1, 9}, {1, 9}, {1, 9}}},     {{{10, 99}, {10, 99}, {10, 99}, {10, 99}}},
      {{{1, 9}, {10, 99}, {10, 99}, {1, 9}}}, {{{90, 99}, {10, 12}, {97, 99}, {10, 11}}},
      {{{8, 9}, {1, 2}, {9, 9}, {2, 3}}},
  };
  const ProblemType types[] = {ProblemType::kAddition, ProblemType::kSubtraction,
                               ProblemType::kMultiplication, ProblemType::kDivision,
                               ProblemType::kComparison};
  int drawn = 0;
  for (const auto& shape : shapes) {
    for (const ProblemType type : types) {
      WorksheetFormat format = FormatOf(std::string(ProblemTypeWord(type)), shape);
      format.acrossCount = 5;
      format.downCount = 10;
      if (!FormatCanBeDrawn(format)) continue;
      for (const ProblemChoices& c : AllChoices()) {
        if (!ChoicesConflict(format, c).empty()) continue;
        for (std::uint64_t seed : {1U, 77U}) {
          TestRandom random;
          random.Seed(seed);
          ProblemSet set;
          DrawProblems(format, 2, random, set, c);
          ASSERT_EQ(set.pageCount, 2);
          for (std::size_t page = 1; page <= 2; ++page) {
            for (std::size_t i = 1; i <= 10; ++i) {
              for (std::size_t j = 1; j <= 5; ++j) {
                const auto& t = set.tables;
                const DrawnProblem p{t[1][page][i][j], t[2][page][i][j], t[3][page][i][j],
                                     t[4][page][i][j]};
                const std::string where = std::string(ProblemTypeWord(type)) + " " + Describe(c) +
                                          ": " + std::to_string(p.n1) + "/" + std::to_string(p.d1) +
                                          " and " + std::to_string(p.n2) + "/" +
                                          std::to_string(p.d2);
                ++drawn;
                ASSERT_TRUE(ProblemKeepsChoices(p, c)) << where;
                const std::array<int, 4> values{p.n1, p.n2, p.d1, p.d2};
                for (std::size_t k = 0; k < 4; ++k) {
                  ASSERT_GE(values[k], shape[k][0]) << where;
                  ASSERT_LE(values[k], shape[k][1]) << where;
                }
                if (type == ProblemType::kSubtraction) {
                  ASSERT_GT(p.n1 * p.d2, p.n2 * p.d1) << where;
                }
                const auto answer = Answer(type, p);
                ASSERT_EQ(t[5][page][i][j], answer[0]) << where;
                ASSERT_EQ(t[6][page][i][j], answer[1]) << where;
              }
            }
          }
        }
      }
    }
  }
  EXPECT_GT(drawn, 10000);
}

TEST(ProblemChoices, EveryAllowedValueCanBeDrawn) {
  // Like denominators, proper fractions: with numerators 1-4 and
  // denominators 2-5 every proper pair over a shared denominator turns up.
  const std::array<std::array<int, 2>, 4> r{{{1, 4}, {1, 4}, {2, 5}, {2, 5}}};
  const ProblemChoices c{.denominators = DenominatorChoice::kLike, .properOnly = true};
  const ChoiceSpace space(LimitsOf(r), c, false);
  TestRandom random;
  random.Seed(5);
  std::array<std::array<bool, 6>, 6> seen{};
  for (int i = 0; i < 4000; ++i) {
    const DrawnProblem p = space.Draw(random);
    ASSERT_TRUE(ProblemKeepsChoices(p, c));
    seen[static_cast<std::size_t>(p.d1)][static_cast<std::size_t>(p.n1)] = true;
  }
  for (int d = 2; d <= 5; ++d) {
    for (int n = 1; n < d; ++n) {
      EXPECT_TRUE(seen[static_cast<std::size_t>(d)][static_cast<std::size_t>(n)]) << n << "/" << d;
    }
  }
}

}  // namespace
