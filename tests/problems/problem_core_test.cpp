/*
 * Checks how DrawProblems fills a ProblemSet and how FormatCanBeDrawn decides which format records
 * can be drawn at all. Some tests queue exact draws in TestRandom, one fraction per number, while
 * others seed it and check many jobs for ranges, exact answers and an even spread. The set's
 * tables are indexed by table, page, row and column, each counting from 1. Tables 1 to 4 hold N1,
 * N2, D1 and D2, and tables 5 and 6 hold the answer. LiteralRepair is the slow reference that
 * RepairSubtraction must match, and ChiSquare scores how evenly values are drawn.
 */
#include "problems/problem_core.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <numeric>
#include <string>
#include <vector>

#include "problems/job_problems.h"
#include "testkit/exact_answer.h"
#include "testkit/format_builder.h"
#include "testkit/test_machine.h"

namespace {
// The ranges are text, as a format record holds them, so spaces, non-digits and values beyond the
// digit count are what FormatCanBeDrawn has to judge.
const NumberRange kOneDigit{"1", "9"};
const NumberRange kTwoDigit{"10", "99"};

// The fraction r that draws value v from lo..hi.
double R(int v, int lo, int hi) { return (v - lo + 0.5) / (hi - lo + 1); }

// Each case fixes every draw so that the repair of a non-positive subtraction can be checked
// against a hand trace, down to the answer in lowest terms.
TEST(DrawProblems, RepairsASubtractionThatIsNotPositive) {
  struct Case {
    const char* what;
    std::array<NumberRange, 4> ranges;  // numbers 1 to 4
    std::array<int, 4> drawn;           // N1, N2, D1, D2 as drawn
    std::array<std::int16_t, 6> after;  // N1, N2, D1, D2, answer numerator and denominator
  };
  // clang-format off
  const Case cases[] = {
      // 3/7 - 5/6 is not positive; the first fraction already beats 1/9, so
      // only the second moves down: 5/6..5/9, 4/6..4/9, 3/6, 3/7, then 3/8.
      {"the worked subtraction", {kOneDigit, kOneDigit, kOneDigit, kOneDigit},
       {3, 5, 7, 6}, {3, 3, 7, 8, 3, 56}},
      // Ranges 1-9 over 5-9 against 2-9 over 2-9: the smallest second fraction
      // is 2/9. Drawn 1/9 - 2/3: the first search tries 1/9 down to 1/5 (none
      // above 2/9), then 2/9 (equal) and stops at 2/8; the second then moves
      // 2/3 down through 2/4 .. 2/8 (none below 1/4) to 2/9, and
      // 2/8 - 2/9 = (18 - 16)/72 = 1/36.
      {"the first fraction moves up when it is too small",
       {kOneDigit, {"2", "9"}, {"5", "9"}, {"2", "9"}},
       {1, 2, 9, 3}, {2, 2, 8, 9, 1, 36}},
  };
  // clang-format on
  for (const Case& c : cases) {
    WorksheetFormat format =
        MakeFormat({.type = "Subtraction", .across = 3, .down = 3, .ranges = c.ranges});
    TestRandom random;
    // Draws are queued in N1, N2, D1, D2 order, each from R so it falls in the middle of the
    // value's slice of its range; for example, 3 from 1-9 gives 2.5/9.
    for (std::size_t k = 1; k <= 4; ++k) {
      const int lo = std::stoi(c.ranges[k - 1].min);
      const int hi = std::stoi(c.ranges[k - 1].max);
      random.queued.push_back(R(c.drawn[k - 1], lo, hi));
    }
    // With one page, the single checked cell at page 1, row 1, column 1 is the problem built from
    // the queued draws.
    ProblemSet set;
    DrawProblems(format, 1, random, set);
    // Tables 1 to 6 line up with the after array: the four numbers, then the answer's numerator
    // and denominator.
    for (std::size_t table = 1; table <= 6; ++table) {
      EXPECT_EQ(set.tables[table][1][1][1], c.after[table - 1]) << c.what << ", table " << table;
    }
  }
}

// The repair search tried pair by pair, in the order the program's rules give:
// N1 up from its draw and, for each, D1 down from its draw; then N2 down and,
// for each, D2 up.
void LiteralRepair(DrawnProblem& p, const RangeLimits& v) {
  // The first search settles the first fraction so it beats the smallest second fraction the
  // ranges allow, lo[2]/hi[4]. If no pair does, N1 and D1 keep their draws.
  bool found = false;
  for (int a = p.n1; a <= v.hi[1] && !found; ++a) {
    for (int b = p.d1; b >= v.lo[3] && !found; --b) {
      // This is the cross-multiplied form of a/b > lo[2]/hi[4]. With ranges 1-9 and a draw of 3/7,
      // the first try gives 3*9 = 27 > 1*7 = 7, so the first fraction stays.
      if (a * v.hi[4] > v.lo[2] * b) {
        p.n1 = static_cast<std::int16_t>(a);
        p.d1 = static_cast<std::int16_t>(b);
        found = true;
      }
    }
  }
  // The flag is reset so the second search runs whatever the first one found.
  found = false;
  // N2 moves down and D2 moves up, both shrinking the second fraction, until it falls below the
  // first fraction just settled.
  for (int a = p.n2; a >= v.lo[2] && !found; --a) {
    for (int b = p.d2; b <= v.hi[4] && !found; ++b) {
      // The comparison uses the updated N1 and D1, so the first search must run first. Swapped,
      // the second fraction would be measured against the first fraction as drawn.
      if (a * p.d1 < p.n1 * b) {
        p.n2 = static_cast<std::int16_t>(a);
        p.d2 = static_cast<std::int16_t>(b);
        found = true;
      }
    }
  }
}

// Compares the fast RepairSubtraction with the literal pair-by-pair search over many starting
// problems. Both must give the same four numbers and a positive difference.
TEST(RepairSubtraction, StopsAtTheSamePairAsTryingEveryPairInTurn) {
  struct Case {
    std::array<int, 4> lo, hi;  // numbers 1 to 4
    // A stride above 1 thins the two-digit ranges; 10-99 with stride 5 tries 10, 15, ..., 95,
    // which keeps the four nested loops small.
    int stride;                 // every stride-th start value of each number
  };
  // The ranges are one-digit, two-digit, mixed and tight, such as N2 at 98-99 over D2 fixed at 10.
  // In each one, the largest first fraction still beats the smallest second fraction.
  const Case cases[] = {
      {{1, 1, 1, 1}, {9, 9, 9, 9}, 1},         {{1, 2, 5, 2}, {9, 9, 9, 9}, 1},
      {{1, 8, 1, 1}, {9, 9, 9, 2}, 1},         {{10, 98, 10, 10}, {99, 99, 99, 10}, 3},
      {{10, 10, 10, 10}, {11, 99, 99, 99}, 4}, {{10, 10, 10, 10}, {99, 99, 99, 99}, 5},
      {{1, 10, 10, 10}, {9, 99, 99, 99}, 4},
  };
  int compared = 0;
  for (const Case& c : cases) {
    RangeLimits v;
    for (std::size_t k = 1; k <= 4; ++k) {
      v.lo[k] = static_cast<std::int16_t>(c.lo[k - 1]);
      v.hi[k] = static_cast<std::int16_t>(c.hi[k - 1]);
    }
    for (int n1 = c.lo[0]; n1 <= c.hi[0]; n1 += c.stride) {
      for (int n2 = c.lo[1]; n2 <= c.hi[1]; n2 += c.stride) {
        for (int d1 = c.lo[2]; d1 <= c.hi[2]; d1 += c.stride) {
          for (int d2 = c.lo[3]; d2 <= c.hi[3]; d2 += c.stride) {
            // Starts that are already positive are skipped, since only a difference of zero or
            // below is repaired.
            if (n1 * d2 > n2 * d1) continue;  // positive already: never repaired
            DrawnProblem fast{static_cast<std::int16_t>(n1), static_cast<std::int16_t>(n2),
                              static_cast<std::int16_t>(d1), static_cast<std::int16_t>(d2)};
            DrawnProblem literal = fast;
            RepairSubtraction(fast, v);
            LiteralRepair(literal, v);
            ASSERT_EQ(fast.n1, literal.n1) << n1 << "/" << d1 << " - " << n2 << "/" << d2;
            ASSERT_EQ(fast.d1, literal.d1) << n1 << "/" << d1 << " - " << n2 << "/" << d2;
            ASSERT_EQ(fast.n2, literal.n2) << n1 << "/" << d1 << " - " << n2 << "/" << d2;
            ASSERT_EQ(fast.d2, literal.d2) << n1 << "/" << d1 << " - " << n2 << "/" << d2;
            // The repair must leave N1*D2 above N2*D1, which the ranges of every case make
            // reachable.
            ASSERT_GT(fast.n1 * fast.d2, fast.n2 * fast.d1);
            ++compared;
          }
        }
      }
    }
  }
  // This keeps the comparison from passing when strides or ranges are so coarse that too few
  // problems are tried.
  EXPECT_GT(compared, 10000);
}

// One-value ranges pin every problem of both pages to a single question, so every cell must carry
// the same answer. For example, Division of 2/3 by 4/5 gives 10/12, stored as 5/6.
TEST(DrawProblems, AnswersByType) {
  struct Case {
    const char* type;
    const char *n1, *n2, *d1, *d2;
    std::int16_t answerNumerator, answerDenominator;
  };
  // Comparison answers are a code over 1: 1/2 equals 2/4, 2/3 is above 1/5, and 1/4 is below 2/5.
  const Case cases[] = {
      {"Comparison", "1", "2", "2", "4", kEqual, 1},
      {"Comparison", "2", "1", "3", "5", kGreater, 1},
      {"Comparison", "1", "2", "4", "5", kLess, 1},
      {"Division", "2", "4", "3", "5", 5, 6},
      {"Addition", "1", "1", "2", "3", 5, 6},
      {"Multiplication", "2", "2", "4", "4", 1, 4},
      {"Subtraction", "3", "1", "4", "8", 5, 8},
  };
  for (const Case& c : cases) {
    WorksheetFormat format =
        MakeFormat({.type = c.type,
                    .across = 3,
                    .down = 3,
                    .ranges = {NumberRange{c.n1, c.n1}, NumberRange{c.n2, c.n2},
                               NumberRange{c.d1, c.d1}, NumberRange{c.d2, c.d2}}});
    TestRandom random;
    ProblemSet set;
    // Drawing two pages shows that the answer fills every page, not just the first.
    DrawProblems(format, 2, random, set);
    for (std::size_t p = 1; p <= 2; ++p) {
      for (std::size_t i = 1; i <= 3; ++i) {
        for (std::size_t j = 1; j <= 3; ++j) {
          EXPECT_EQ(set.tables[5][p][i][j], c.answerNumerator) << c.type;
          EXPECT_EQ(set.tables[6][p][i][j], c.answerDenominator) << c.type;
        }
      }
    }
  }
}

// Numbers and answers must be nonzero in every cell inside the page count and grid, and zero
// everywhere else.
TEST(DrawProblems, SetsPageCountSignAndLeavesOtherCellsZero) {
  struct Case {
    const char* type;
    std::string sign;
  };
  const Case cases[] = {{"Addition", "+"},
                        {"Subtraction", "-"},
                        {"Multiplication", "x"},
                        {"Division", std::string(1, static_cast<char>(246))},
                        {"Comparison", " "}};
  for (const Case& c : cases) {
    WorksheetFormat format = MakeFormat({.type = c.type,
                                         .across = 4,
                                         .down = 7,
                                         .ranges = {kOneDigit, kOneDigit, kOneDigit, kOneDigit}});
    TestRandom random;
    ProblemSet set;
    DrawProblems(format, 3, random, set);
    EXPECT_EQ(set.pageCount, 3);
    EXPECT_EQ(set.operatorSign, c.sign);
    for (std::size_t table = 1; table <= 6; ++table) {
      for (std::size_t p = 0; p <= 5; ++p) {
        for (std::size_t i = 0; i <= 10; ++i) {
          for (std::size_t j = 0; j <= 10; ++j) {
            // With 4 across, 7 down and 3 pages, only pages 1-3, rows 1-7 and columns 1-4 are
            // filled. The loops also visit index 0 and run past each edge.
            const bool filled = p >= 1 && p <= 3 && i >= 1 && i <= 7 && j >= 1 && j <= 4;
            if (filled) {
              ASSERT_NE(set.tables[table][p][i][j], 0)
                  << c.type << " " << table << " " << p << i << j;
            } else {
              ASSERT_EQ(set.tables[table][p][i][j], 0)
                  << c.type << " " << table << " " << p << i << j;
            }
          }
        }
      }
    }
  }
}

// Every problem of many jobs: numbers within their ranges (but a second
// numerator redrawn below the first over equal denominators), subtraction
// answers positive, and every answer the exact value in lowest terms.
TEST(DrawProblems, HoldsRangesAndExactAnswers) {
  struct Case {
    const char* type;
    std::array<NumberRange, 4> ranges;
    std::array<std::int16_t, 4> digits;
  };
  const Case cases[] = {
      {"Addition", {kOneDigit, kTwoDigit, kOneDigit, kTwoDigit}, {1, 2, 1, 2}},
      {"Multiplication", {kTwoDigit, kTwoDigit, kTwoDigit, kTwoDigit}, {2, 2, 2, 2}},
      {"Division",
       {NumberRange{"3", "7"}, NumberRange{"12", "40"}, kOneDigit, NumberRange{"50", "99"}},
       {1, 2, 1, 2}},
      {"Comparison", {kOneDigit, kOneDigit, kOneDigit, kOneDigit}, {1, 1, 1, 1}},
      {"Subtraction", {kOneDigit, kOneDigit, kOneDigit, kOneDigit}, {1, 1, 1, 1}},
      {"Subtraction", {kTwoDigit, kTwoDigit, kTwoDigit, kTwoDigit}, {2, 2, 2, 2}},
      {"Subtraction", {kOneDigit, kTwoDigit, kTwoDigit, kTwoDigit}, {1, 2, 2, 2}},
      // The tightest ranges the editor accepts: 9/1 against 9/1 fails, so
      // the first fraction has only 9/1 above the smallest second 8/1 ...
      {"Subtraction",
       {NumberRange{"9", "9"}, NumberRange{"8", "9"}, NumberRange{"1", "1"}, NumberRange{"1", "1"}},
       {1, 1, 1, 1}},
      // ... and 99/10 just above 98/10 over two-digit denominators.
      {"Subtraction",
       {NumberRange{"10", "99"}, NumberRange{"98", "99"}, NumberRange{"10", "99"},
        NumberRange{"10", "10"}},
       {2, 2, 2, 2}},
      // Equal fixed denominators as the range editor leaves them.
      {"Subtraction",
       {NumberRange{" 2", "9"}, NumberRange{"1", " 8"}, NumberRange{"8", "8"},
        NumberRange{"8", "8"}},
       {1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    WorksheetFormat format = MakeFormat(
        {.type = c.type, .across = 5, .down = 10, .digits = c.digits, .ranges = c.ranges});
    ASSERT_TRUE(FormatCanBeDrawn(format)) << c.type;
    TestRandom random;
    // A fixed seed makes each case's 10,000 problems (40 jobs of 5 pages of 50) the same on every
    // run.
    random.Seed(2026);
    std::vector<int> lo(5), hi(5);
    for (std::size_t k = 1; k <= 4; ++k) {
      // std::stoi skips leading spaces, so " 2" gives the bound 2.
      lo[k] = std::stoi(format.ranges[k].min);
      hi[k] = std::stoi(format.ranges[k].max);
    }
    for (int job = 0; job < 40; ++job) {
      ProblemSet set;
      DrawProblems(format, 5, random, set);
      const auto& t = set.tables;
      for (std::size_t p = 1; p <= 5; ++p) {
        for (std::size_t i = 1; i <= 10; ++i) {
          for (std::size_t j = 1; j <= 5; ++j) {
            const std::int64_t n1 = t[1][p][i][j], n2 = t[2][p][i][j], d1 = t[3][p][i][j],
                               d2 = t[4][p][i][j];
            const std::int64_t an = t[5][p][i][j], ad = t[6][p][i][j];
            ASSERT_TRUE(n1 >= lo[1] && n1 <= hi[1]) << c.type << " N1 " << n1;
            ASSERT_TRUE(d1 >= lo[3] && d1 <= hi[3]) << c.type << " D1 " << d1;
            ASSERT_TRUE(d2 >= lo[4] && d2 <= hi[4]) << c.type << " D2 " << d2;
            ASSERT_GE(n2, lo[2]) << c.type;
            // Over equal denominators a subtraction's N2 is redrawn below N1, so N1 is its bound
            // instead of the top of its range.
            if (!(std::string(c.type) == "Subtraction" && d1 == d2)) {
              ASSERT_LE(n2, hi[2]) << c.type;
            } else {
              ASSERT_LT(n2, n1) << c.type;
            }
            const std::string type = c.type;
            if (type == "Comparison") {
              const std::string relation = ExactComparison(n1, d1, n2, d2);
              // The comparison code must match the relation ExactComparison finds, and its
              // denominator must be 1.
              ASSERT_EQ(an, relation == "<" ? kLess : relation == ">" ? kGreater : kEqual);
              ASSERT_EQ(ad, 1);
              continue;
            }
            const ExactValue exact = ExactValueOf(type, n1, d1, n2, d2);
            // Every non-comparison answer must be positive; for subtraction this shows the repair
            // or redraw took effect.
            ASSERT_GT(exact.numerator, 0) << type;
            // The stored numerator and denominator must equal the value ExactValueOf works out
            // from the four numbers.
            ASSERT_EQ((ExactValue{an, ad}), exact) << type << " " << an << "/" << ad;
          }
        }
      }
    }
  }
}

// Chi-square of counts against equal expectation; with k - 1 degrees of
// freedom a fixed-seed run must stay below the 0.1% critical value.
double ChiSquare(const std::vector<int>& counts) {
  // Sums (count - expected)^2 / expected, with expected the mean count. For example, counts 10,
  // 20, 30 give expected 20 and 100/20 + 0 + 100/20 = 10.
  double total = 0;
  for (int c : counts) total += c;
  const double expected = total / static_cast<double>(counts.size());
  double chi = 0;
  for (int c : counts) chi += (c - expected) * (c - expected) / expected;
  return chi;
}

// Over 50,000 problems, N1 expects about 5,556 per value, N2 about 556 and D1 10,000.
TEST(DrawProblems, DrawsEveryValueOfARangeEquallyOften) {
  // Addition: no redraw or repair, so each table shows its plain draws.
  WorksheetFormat format =
      MakeFormat({.type = "Addition",
                  .across = 5,
                  .down = 10,
                  .digits = {1, 2, 1, 1},
                  .ranges = {kOneDigit, kTwoDigit, NumberRange{"3", "7"}, NumberRange{"5", "5"}}});
  TestRandom random;
  random.Seed(7);
  // There is one bucket per value: 9 for N1 1-9, 90 for N2 10-99 and 5 for D1 3-7. Each count
  // lands at its value minus the bottom of the range.
  std::vector<int> n1(9), n2(90), d1(5);
  for (int job = 0; job < 200; ++job) {
    ProblemSet set;
    DrawProblems(format, 5, random, set);
    for (std::size_t p = 1; p <= 5; ++p) {
      for (std::size_t i = 1; i <= 10; ++i) {
        for (std::size_t j = 1; j <= 5; ++j) {
          ++n1[static_cast<std::size_t>(set.tables[1][p][i][j] - 1)];
          ++n2[static_cast<std::size_t>(set.tables[2][p][i][j] - 10)];
          ++d1[static_cast<std::size_t>(set.tables[3][p][i][j] - 3)];
          // D2's one-value range 5-5 must give 5 on every problem.
          ASSERT_EQ(set.tables[4][p][i][j], 5);
        }
      }
    }
  }
  EXPECT_LT(ChiSquare(n1), 26.12);  // 8 degrees of freedom
  EXPECT_LT(ChiSquare(n2), 131.0);  // 89
  EXPECT_LT(ChiSquare(d1), 18.47);  // 4
}

// With both denominators fixed at 8, every problem has equal denominators. N1 must stay even over
// 2-9 and, for each N1, N2 even over 1 to N1 - 1.
TEST(DrawProblems, RedrawsTheSecondNumeratorUniformlyBelowTheFirstOverEqualDenominators) {
  WorksheetFormat format = MakeFormat({.type = "Subtraction",
                                       .across = 5,
                                       .down = 10,
                                       .ranges = {NumberRange{" 2", "9"}, NumberRange{"1", " 8"},
                                                  NumberRange{"8", "8"}, NumberRange{"8", "8"}}});
  TestRandom random;
  random.Seed(11);
  // The counts are 10 by 10 so that N1 and N2 index them directly by value; index 0 and
  // unreachable cells stay zero.
  std::vector<std::vector<int>> counts(10, std::vector<int>(10, 0));  // [N1][N2]
  for (int job = 0; job < 200; ++job) {
    ProblemSet set;
    DrawProblems(format, 5, random, set);
    for (std::size_t p = 1; p <= 5; ++p) {
      for (std::size_t i = 1; i <= 10; ++i) {
        for (std::size_t j = 1; j <= 5; ++j) {
          const int a = set.tables[1][p][i][j], b = set.tables[2][p][i][j];
          ASSERT_EQ(set.tables[3][p][i][j], 8);
          ASSERT_EQ(set.tables[4][p][i][j], 8);
          ASSERT_TRUE(a >= 2 && a <= 9 && b >= 1 && b < a) << a << " " << b;
          ++counts[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)];
        }
      }
    }
  }
  // Critical values at 0.1% for 1 to 7 degrees of freedom.
  const double critical[] = {0, 10.83, 13.82, 16.27, 18.47, 20.52, 22.46, 24.32};
  std::vector<int> firsts;
  for (int a = 2; a <= 9; ++a) {
    // For N1 = a, the row holds the counts of N2 = 1 to a - 1. For example, a = 4 gives three
    // buckets, tested with 2 degrees of freedom against 13.82.
    std::vector<int> row(counts[static_cast<std::size_t>(a)].begin() + 1,
                         counts[static_cast<std::size_t>(a)].begin() + a);
    int total = 0;
    for (int c : row) total += c;
    firsts.push_back(total);
    // N1 = 2 leaves only N2 = 1, a single bucket with nothing to compare.
    if (row.size() > 1) {
      EXPECT_LT(ChiSquare(row), critical[row.size() - 1]) << "N1 " << a;
    }
  }
  // The eight row totals, one for each N1 from 2 to 9, give 7 degrees of freedom and test that N1
  // itself is drawn evenly.
  EXPECT_LT(ChiSquare(firsts), critical[7]);
}

TEST(FormatCanBeDrawn, RefusesRecordsThatBreakTheFormatRules) {
  struct Case {
    const char* what;
    WorksheetFormat format;
    bool drawable;
  };
  auto plain = [](const char* type) {
    return MakeFormat({.type = type,
                       .across = 5,
                       .down = 10,
                       .ranges = {kOneDigit, kOneDigit, kOneDigit, kOneDigit}});
  };
  // f is taken by value, so each case changes its own copy. k counts from 1 in the order N1, N2,
  // D1, D2, so 3 is D1.
  auto with = [&](WorksheetFormat f, std::size_t k, NumberRange r) {
    f.ranges[k] = r;
    return f;
  };
  // These grids mark the accepted sizes: 2 and 6 across and 11 down are refused, while 5 across
  // and 10 down pass.
  WorksheetFormat wide = plain("Addition");
  wide.acrossCount = 6;
  WorksheetFormat narrow = plain("Addition");
  narrow.acrossCount = 2;
  WorksheetFormat tall = plain("Addition");
  tall.downCount = 11;
  WorksheetFormat threeDigits = plain("Addition");
  threeDigits.digits[2] = 3;
  // 99999 does not fit in 16 bits. In the subtraction cases, the largest first fraction 3/5 is
  // below the smallest second 5/2, and 4/5 - 4/5 is only ever zero.
  const Case cases[] = {
      {"plain addition", plain("Addition"), true},
      {"equal fixed denominators as the editor leaves them",
       MakeFormat({.type = "Subtraction",
                   .across = 5,
                   .down = 10,
                   .ranges = {NumberRange{" 2", "9"}, NumberRange{"1", " 8"}, NumberRange{"8", "8"},
                              NumberRange{"8", "8"}}}),
       true},
      {"unknown type", plain("Fractions"), false},
      {"zero denominator range", with(plain("Division"), 3, {"0", "0"}), false},
      {"missing denominator range", with(plain("Addition"), 4, {"", ""}), false},
      {"minimum above maximum", with(plain("Multiplication"), 1, {"7", "3"}), false},
      {"value above its digits", with(plain("Addition"), 2, {"1", "12"}), false},
      {"two-digit value below ten",
       with(MakeFormat({.type = "Addition",
                        .across = 5,
                        .down = 10,
                        .digits = {2, 2, 2, 2},
                        .ranges = {kTwoDigit, kTwoDigit, kTwoDigit, kTwoDigit}}),
            1, {"05", "50"}),
       false},
      {"value beyond 16 bits", with(plain("Addition"), 1, {"1", "99999"}), false},
      {"not a whole number", with(plain("Addition"), 1, {"1.5", "9"}), false},
      {"subtraction without a positive difference",
       MakeFormat({.type = "Subtraction",
                   .across = 5,
                   .down = 10,
                   .ranges = {NumberRange{"1", "3"}, NumberRange{"5", "9"}, NumberRange{"5", "9"},
                              NumberRange{"1", "2"}}}),
       false},
      {"subtraction with equal largest and smallest",
       MakeFormat({.type = "Subtraction",
                   .across = 5,
                   .down = 10,
                   .ranges = {NumberRange{"4", "4"}, NumberRange{"4", "4"}, NumberRange{"5", "5"},
                              NumberRange{"5", "5"}}}),
       false},
      {"six across", wide, false},
      {"two across", narrow, false},
      {"eleven down", tall, false},
      {"three digits", threeDigits, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatCanBeDrawn(c.format), c.drawable) << c.what;
    if (!c.drawable) {
      // Drawing such a record anyway leaves the set empty instead of hanging.
      TestRandom random;
      ProblemSet set;
      DrawProblems(c.format, 5, random, set);
      EXPECT_EQ(set.pageCount, 0) << c.what;
      EXPECT_EQ(set.tables[1][1][1][1], 0) << c.what;
    }
  }
}
// The records the format view used to check on its own before printing, with
// the same answers from the one check that generation makes.
TEST(FormatCanBeDrawn, OnlyFormatsTheScreensCouldHaveMade) {
  struct Case {
    WorksheetFormat format;
    bool printable;
  };
  // The strings are taken by value and moved in, so calls can nest on their own result, as the
  // last case does.
  auto with = [](WorksheetFormat f, std::size_t k, std::string min, std::string max) {
    f.ranges[k] = {std::move(min), std::move(max)};
    return f;
  };
  // Digits default to 1, 2, 1, 2. make passes no ranges, so those are whatever MakeFormat
  // supplies.
  auto make = [](const char* type, int across, int down,
                 std::array<std::int16_t, 4> digits = {1, 2, 1, 2}) {
    return MakeFormat({.type = type, .across = across, .down = down, .digits = digits});
  };
  const WorksheetFormat plain = make("Subtraction", 3, 10, {1, 1, 1, 1});
  // "comparison" in lowercase is refused, so the type word must match its case exactly. 4 by 2
  // fails on the down count, and "100" exceeds one digit.
  const Case cases[] = {
      {plain, true},
      {with(plain, 1, " 2", "9"), true},
      {with(make("Division", 5, 3, {2, 2, 2, 2}), 2, "10", " 12"), true},
      {make("Comparison", 5, 3), true},
      {make("comparison", 5, 3), false},
      {make("Addition", 2, 5), false},
      {make("Addition", 6, 5), false},
      {make("Addition", 4, 11), false},
      {make("Addition", 4, 2), false},
      {make("Addition", 4, 5, {1, 3, 1, 2}), false},
      {with(plain, 3, "0", "9"), false},
      {with(plain, 3, "5", "4"), false},
      {with(plain, 3, "", "4"), false},
      {with(plain, 3, "1", "100"), false},
      {with(plain, 3, "1x", "9"), false},
      // Subtraction with no room for a positive difference: 1/9 never above 9/1.
      {with(with(with(with(plain, 1, "1", "1"), 3, "9", "9"), 2, "9", "9"), 4, "1", "1"), false},
  };
  // The index names the failing case in the message, since these cases carry no description.
  int index = 0;
  for (const auto& c : cases) {
    EXPECT_EQ(FormatCanBeDrawn(c.format), c.printable) << "case " << index;
    ++index;
  }
}
}  // namespace
