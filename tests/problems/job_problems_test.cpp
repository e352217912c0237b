// A job's problems in reading order, numbered through the job, with how its
// look shows each fraction; and the one table of the signs.
#include "problems/job_problems.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "problems/problem_signs.h"
#include "testkit/format_builder.h"

namespace {

// A set whose every cell says where it stands: n1 = page, n2 = row,
// d1 = column, and the rest fixed.
ProblemSet Marked(int pages) {
  // Every page, row and column of the tables is filled, whatever the page count, so only pageCount
  // and the format decide how many cells JobProblems reads. Tables 5 and 6 hold the answer, 7/3 in
  // every cell.
  ProblemSet set;
  set.pageCount = static_cast<std::int16_t>(pages);
  for (std::size_t p = 1; p <= 5; ++p) {
    for (std::size_t r = 1; r <= 10; ++r) {
      for (std::size_t c = 1; c <= 10; ++c) {
        set.tables[1][p][r][c] = static_cast<std::int16_t>(p);
        set.tables[2][p][r][c] = static_cast<std::int16_t>(r);
        set.tables[3][p][r][c] = static_cast<std::int16_t>(c);
        set.tables[4][p][r][c] = 9;
        set.tables[5][p][r][c] = 7;
        set.tables[6][p][r][c] = 3;
      }
    }
  }
  return set;
}

TEST(JobProblems, PageByPageRowByRowFromTheLeftWithinTheTables) {
  struct Case {
    int across, down, pages;
    int wantAcross, wantDown, wantPages;
  };
  // Counts a record changed by hand may hold are held to the tables.
  const Case cases[] = {
      {3, 4, 2, 3, 4, 2},
      {5, 10, 5, 5, 10, 5},
      {9, 12, 7, 5, 10, 5},
      {1, 1, 0, 3, 3, 0},
  };
  // Counts above the tables are cut to 5 across, 10 down and 5 pages. A page count of zero yields
  // no problems, whatever the other counts are.
  for (const Case& c : cases) {
    WorksheetFormat format = MakeFormat({.across = 3, .down = 3});
    format.acrossCount = static_cast<std::int16_t>(c.across);
    format.downCount = static_cast<std::int16_t>(c.down);
    const ProblemSet set = Marked(c.pages);
    SCOPED_TRACE(std::to_string(c.across) + "x" + std::to_string(c.down) + " pages " +
                 std::to_string(c.pages));
    const std::vector<JobProblem> problems = JobProblems(format, set);
    ASSERT_EQ(problems.size(), static_cast<std::size_t>(c.wantAcross * c.wantDown * c.wantPages));
    // k walks the flat result in the expected order: page, then row, then column from the left.
    // Each number is k + 1, so the numbering runs on across pages and does not restart on each
    // one.
    std::size_t k = 0;
    for (int page = 1; page <= c.wantPages; ++page) {
      for (int row = 1; row <= c.wantDown; ++row) {
        for (int column = 1; column <= c.wantAcross; ++column, ++k) {
          const JobProblem& p = problems[k];
          EXPECT_EQ(p.number, static_cast<int>(k) + 1);
          EXPECT_EQ((std::vector<int>{p.page, p.row, p.column}),
                    (std::vector<int>{page, row, column}));
          // Marked stored page, row and column in n1, n2 and d1, so these lines show that each
          // problem was read from its own cell.
          EXPECT_EQ((std::vector<int>{p.drawn.n1, p.drawn.n2, p.drawn.d1}),
                    (std::vector<int>{page, row, column}));
          EXPECT_EQ(p.answerNumerator, 7);
          EXPECT_EQ(p.answerDenominator, 3);
        }
      }
    }
  }
}

TEST(JobProblems, TheLookSaysWhichFractionsStandMixed) {
  struct Case {
    std::int16_t n, d;
    JobLook look;
    ShownFraction first;
  };
  // A fraction is split into a mixed number only when it is above 1 and does not come out whole,
  // and only on the side the look names. The missing-number form keeps both fractions as drawn.
  const Case cases[] = {
      {7, 3, {}, {0, 7, 3}},
      {7, 3, {.mixedLeft = true}, {2, 1, 3}},
      {7, 3, {.mixedRight = true}, {0, 7, 3}},  // the other side only
      {6, 3, {.mixedLeft = true}, {0, 6, 3}},   // comes out whole: stays a fraction
      {3, 3, {.mixedLeft = true}, {0, 3, 3}},
      {2, 3, {.mixedLeft = true}, {0, 2, 3}},
      // The missing-number form shows every fraction as drawn.
      {7, 3, {.missingNumber = true, .mixedLeft = true}, {0, 7, 3}},
  };
  for (const Case& c : cases) {
    // Tables 1 and 3 hold the first fraction, and tables 2 and 4 hold the second. Both get the
    // same n/d so the two sides can be compared under one look.
    ProblemSet set;
    set.pageCount = 1;
    set.tables[1][1][1][1] = c.n;
    set.tables[3][1][1][1] = c.d;
    set.tables[2][1][1][1] = c.n;
    set.tables[4][1][1][1] = c.d;
    const JobProblem p = JobProblems(MakeFormat({.across = 3, .down = 3}), set, c.look)[0];
    SCOPED_TRACE(std::to_string(c.n) + "/" + std::to_string(c.d));
    EXPECT_EQ((std::vector<int>{p.first.whole, p.first.numerator, p.first.denominator}),
              (std::vector<int>{c.first.whole, c.first.numerator, c.first.denominator}));
    // The second fraction is expected to be mixed by the same rule, with mixedRight taking the
    // place of mixedLeft.
    const bool rightMixed =
        c.look.mixedRight && !c.look.missingNumber && c.n % c.d != 0 && c.n > c.d;
    EXPECT_EQ(p.second.whole != 0, rightMixed);
  }
}

TEST(ProblemSigns, OneTableForEveryPlace) {
  struct Case {
    SignKind sign;
    std::string printed, typeset, typed;
  };
  // The printed and typeset styles differ for minus, times and divide. The typed style matches the
  // typeset one except for minus, which stays a plain hyphen.
  const Case cases[] = {
      {SignKind::kPlus, "+", "+", "+"},
      {SignKind::kMinus, "-", "\u2212", "-"},
      {SignKind::kTimes, "x", "\u00D7", "\u00D7"},
      {SignKind::kDivide, "\xF6", "\u00F7", "\u00F7"},
      {SignKind::kUnknown, "?", "?", "?"},
      {SignKind::kLess, "<", "<", "<"},
      {SignKind::kGreater, ">", ">", ">"},
      {SignKind::kEqual, "=", "=", "="},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SignText(c.sign, SignStyle::kPrinted), c.printed);
    EXPECT_EQ(SignText(c.sign, SignStyle::kTypeset), c.typeset);
    EXPECT_EQ(SignText(c.sign, SignStyle::kTyped), c.typed);
  }
  // The worksheet's own sign is the printed one; a comparison shows none.
  for (const ProblemType type : {ProblemType::kAddition, ProblemType::kSubtraction,
                                 ProblemType::kMultiplication, ProblemType::kDivision}) {
    // For each of the four operations, the worksheet's sign must equal the printed operation sign.
    // Comparison and unknown types give empty text in the styles checked.
    EXPECT_EQ(WorksheetSign(type), OperationText(type, SignStyle::kPrinted));
  }
  EXPECT_EQ(OperationText(ProblemType::kComparison, SignStyle::kTypeset), "");
  EXPECT_EQ(OperationText(ProblemType::kUnknown, SignStyle::kTyped), "");
}

}  // namespace
