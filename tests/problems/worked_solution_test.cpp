// Worked solutions, proved on many drawn problems with arithmetic written
// here (not the program's fraction code): every step equals the problem,
// the common denominator is the least one, the answer is in lowest terms and
// in the form a teacher writes it. A few problems are also checked step by
// step against the working written out by hand.
#include "problems/worked_solution.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "problems/job_problems.h"
#include "problems/problem_core.h"
#include "records/problem_type.h"
#include "testkit/format_builder.h"
#include "testkit/test_machine.h"

namespace {

using Int = std::int64_t;

Int Gcd(Int a, Int b) {
  if (a < 0) a = -a;
  if (b < 0) b = -b;
  while (b != 0) {
    const Int t = a % b;
    a = b;
    b = t;
  }
  return a;
}

Int Lcm(Int a, Int b) { return a / Gcd(a, b) * b; }

// An exact rational number, always in lowest terms with a positive
// denominator, so that equal values compare equal.
struct Q {
  Int n = 0;
  Int d = 1;
  static Q Of(Int n, Int d) {
    if (d < 0) n = -n, d = -d;
    const Int g = Gcd(n, d);
    return g == 0 ? Q{0, 1} : Q{n / g, d / g};
  }
  bool operator==(const Q&) const = default;
};
Q operator+(Q a, Q b) { return Q::Of(a.n * b.d + b.n * a.d, a.d * b.d); }
Q operator-(Q a, Q b) { return Q::Of(a.n * b.d - b.n * a.d, a.d * b.d); }
Q operator*(Q a, Q b) { return Q::Of(a.n * b.n, a.d * b.d); }
Q operator/(Q a, Q b) { return Q::Of(a.n * b.d, a.d * b.n); }
bool operator<(Q a, Q b) { return a.n * b.d < b.n * a.d; }

std::string Text(const Term& t) {
  switch (t.kind) {
    case TermKind::kWhole: return std::to_string(t.whole);
    case TermKind::kFraction:
      return (t.missingNumerator ? std::string("?") : std::to_string(t.numerator)) + "/" +
             std::to_string(t.denominator);
    case TermKind::kMixed:
      return std::to_string(t.whole) + " " + std::to_string(t.numerator) + "/" +
             std::to_string(t.denominator);
    case TermKind::kProduct:
      return "(" + std::to_string(t.factors[0]) + "*" + std::to_string(t.factors[1]) + ")/(" +
             std::to_string(t.factors[2]) + "*" + std::to_string(t.factors[3]) + ")";
    case TermKind::kSign: {
      const char* signs[] = {"+", "-", "x", ":", "?", "<", ">", "="};
      return signs[static_cast<int>(t.sign)];
    }
  }
  return "";
}

std::string Text(const Step& step) {
  std::string s;
  for (const Term& t : step) s += (s.empty() ? "" : " ") + Text(t);
  return s;
}

std::string Text(const std::vector<Step>& steps) {
  std::string s;
  for (const Step& step : steps) s += (s.empty() ? "" : " = ") + Text(step);
  return s;
}

// The value of one number term; `missing` stands for a "?" numerator.
Q ValueOf(const Term& t, Int missing) {
  switch (t.kind) {
    case TermKind::kWhole: return Q::Of(t.whole, 1);
    case TermKind::kFraction:
      return Q::Of(t.missingNumerator ? missing : t.numerator, t.denominator);
    case TermKind::kMixed: return Q::Of(Int{t.whole} * t.denominator + t.numerator, t.denominator);
    case TermKind::kProduct:
      return Q::Of(Int{t.factors[0]} * t.factors[1], Int{t.factors[2]} * t.factors[3]);
    case TermKind::kSign: break;
  }
  ADD_FAILURE() << "a sign where a number belongs";
  return {};
}

// The value of a step: one number, or two with an operator between.
Q ValueOf(const Step& step, Int missing = 0) {
  if (step.size() == 1) return ValueOf(step[0], missing);
  if (step.size() != 3 || step[1].kind != TermKind::kSign) {
    ADD_FAILURE() << "not a step of one or two values: " << Text(step);
    return {};
  }
  const Q a = ValueOf(step[0], missing);
  const Q b = ValueOf(step[2], missing);
  switch (step[1].sign) {
    case SignKind::kPlus: return a + b;
    case SignKind::kMinus: return a - b;
    case SignKind::kTimes: return a * b;
    case SignKind::kDivide: return a / b;
    default: ADD_FAILURE() << "a relation in an equation: " << Text(step); return {};
  }
}

// The fraction n/d as the worksheet prints it on a side that is or is not
// printed mixed.
std::string PrintedText(Int n, Int d, bool mixed) {
  if (mixed && n > d && n % d != 0) {
    return std::to_string(n / d) + " " + std::to_string(n % d) + "/" + std::to_string(d);
  }
  return std::to_string(n) + "/" + std::to_string(d);
}

bool IsFraction(const Term& t) { return t.kind == TermKind::kFraction; }

// Where a check stands, for its failure message: made only when one fails,
// so that the many checks that pass cost no text.
using Where = std::function<std::string()>;

// The answer is in lowest terms and in the form a teacher writes: a whole
// number when whole, a mixed number (proper, lowest part) above 1, else a
// fraction in lowest terms.
void ExpectAnswerForm(const Step& last, Q value, const Where& where) {
  ASSERT_EQ(last.size(), 1U) << where();
  const Term& t = last[0];
  if (value.d == 1) {
    EXPECT_EQ(t.kind, TermKind::kWhole) << where();
  } else if (value.n > value.d) {
    ASSERT_EQ(t.kind, TermKind::kMixed) << where();
    EXPECT_GT(t.numerator, 0) << where();
    EXPECT_LT(t.numerator, t.denominator) << where();
    EXPECT_EQ(Gcd(t.numerator, t.denominator), 1) << where();
  } else {
    ASSERT_EQ(t.kind, TermKind::kFraction) << where();
    EXPECT_EQ(Gcd(t.numerator, t.denominator), 1) << where();
  }
}

// Every step of a chain has the value; no step repeats the one before it.
void ExpectChain(const std::vector<Step>& steps, Q value, Int missing, const Where& where) {
  ASSERT_FALSE(steps.empty()) << where();
  for (std::size_t i = 0; i < steps.size(); ++i) {
    EXPECT_EQ(ValueOf(steps[i], missing), value) << where() << ", step " << i;
    if (i > 0) {
      EXPECT_NE(steps[i], steps[i - 1]) << where() << ", step " << i;
    }
  }
}

// Addition and subtraction go through the least common denominator of the
// two fractions: some step holds both over it, none over a larger one.
void ExpectLeastCommonDenominator(const std::vector<Step>& steps, Int d1, Int d2,
                                  const Where& where) {
  const Int least = Lcm(d1, d2);
  bool found = false;
  for (const Step& step : steps) {
    if (step.size() == 3 && IsFraction(step[0]) && IsFraction(step[2]) &&
        step[0].denominator == step[2].denominator) {
      EXPECT_EQ(step[0].denominator, least) << where() << ": " << Text(step);
      found = found || step[0].denominator == least;
    }
  }
  EXPECT_TRUE(found) << where() << ": no step over " << least;
}

struct Checked {
  int problems = 0;  // drawn problems, each checked in three printed forms
};

void CheckProblem(ProblemType type, const DrawnProblem& p, const JobLook& form) {
  const WorkedSolution s = SolveProblem(type, p, form);
  const Q f1 = Q::Of(p.n1, p.d1);
  const Q f2 = Q::Of(p.n2, p.d2);
  const Where where = [&] {
    return std::string(ProblemTypeWord(type)) + " " + std::to_string(p.n1) + "/" +
           std::to_string(p.d1) + " and " + std::to_string(p.n2) + "/" + std::to_string(p.d2) +
           (form.missingNumber ? " missing" : "") + (form.mixedLeft ? " mixed-left" : "") +
           (form.mixedRight ? " mixed-right" : "") + ": " + Text(s.steps);
  };
  if (type == ProblemType::kComparison) {
    ASSERT_EQ(s.form, SolutionForm::kComparison) << where();
    ASSERT_EQ(s.steps.size(), 3U) << where();
    const SignKind sign =
        f1 < f2 ? SignKind::kLess : (f2 < f1 ? SignKind::kGreater : SignKind::kEqual);
    // The problem as printed, with the place of the sign.
    EXPECT_EQ(Text(s.steps[0]), PrintedText(p.n1, p.d1, form.mixedLeft) + " ? " +
                                    PrintedText(p.n2, p.d2, form.mixedRight))
        << where();
    const Step& common = s.steps[1];
    ASSERT_EQ(common.size(), 3U) << where();
    EXPECT_EQ(common[0].denominator, Lcm(p.d1, p.d2)) << where();
    EXPECT_EQ(common[2].denominator, Lcm(p.d1, p.d2)) << where();
    EXPECT_EQ(ValueOf(common[0], 0), f1) << where();
    EXPECT_EQ(ValueOf(common[2], 0), f2) << where();
    EXPECT_EQ(common[1].sign, sign) << where();
    EXPECT_EQ(s.steps[2][1].sign, sign) << where();
    EXPECT_EQ(ValueOf(s.steps[2][0], 0), f1) << where();
    EXPECT_EQ(ValueOf(s.steps[2][2], 0), f2) << where();
    return;
  }
  Q value;
  switch (type) {
    case ProblemType::kAddition: value = f1 + f2; break;
    case ProblemType::kSubtraction: value = f1 - f2; break;
    case ProblemType::kMultiplication: value = f1 * f2; break;
    default: value = f1 / f2; break;
  }
  const bool addOrSubtract = type == ProblemType::kAddition || type == ProblemType::kSubtraction;
  if (form.missingNumber) {
    ASSERT_EQ(s.form, SolutionForm::kMissingNumber) << where();
    // The printed problem: the second numerator missing, the printed answer
    // in lowest terms behind "=".
    ASSERT_EQ(s.problem.size(), 5U) << where();
    EXPECT_TRUE(s.problem[2].missingNumerator) << where();
    EXPECT_EQ(s.problem[2].denominator, p.d2) << where();
    EXPECT_EQ(s.problem[4].numerator, value.n) << where();
    EXPECT_EQ(s.problem[4].denominator, value.d) << where();
    // Finding the number: the missing fraction equals every step; the last
    // step is it over its own denominator.
    EXPECT_EQ(s.missing, p.n2) << where();
    ExpectChain(s.finding, f2, p.n2, [&] { return where() + ", finding " + Text(s.finding); });
    ASSERT_TRUE(s.finding.front().size() == 1 && s.finding.front()[0].missingNumerator) << where();
    const Term& found = s.finding.back().at(0);
    EXPECT_TRUE(IsFraction(found) && found.numerator == p.n2 && found.denominator == p.d2)
        << where() << ", finding " << Text(s.finding);
    if (type == ProblemType::kAddition) {
      ExpectLeastCommonDenominator(s.finding, value.d, p.d1, [&] { return where() + ", finding"; });
    } else if (type == ProblemType::kSubtraction) {
      ExpectLeastCommonDenominator(s.finding, p.d1, value.d, [&] { return where() + ", finding"; });
    }
  } else {
    ASSERT_EQ(s.form, SolutionForm::kEquation) << where();
  }
  // The chain from the problem as printed (the number found in place) to
  // the answer.
  const bool mixedLeft = form.mixedLeft && !form.missingNumber;
  const bool mixedRight = form.mixedRight && !form.missingNumber;
  const char* op[] = {"", "+", "-", "x", ":"};
  EXPECT_EQ(Text(s.steps[0]), PrintedText(p.n1, p.d1, mixedLeft) + " " +
                                  op[static_cast<int>(type)] + " " +
                                  PrintedText(p.n2, p.d2, mixedRight))
      << where();
  ExpectChain(s.steps, value, 0, where);
  if (addOrSubtract) {
    ExpectLeastCommonDenominator(s.steps, p.d1, p.d2, where);
  }
  if (type == ProblemType::kDivision) {
    // Multiplication by the reciprocal of the second fraction.
    bool byReciprocal = false;
    for (const Step& step : s.steps) {
      byReciprocal = byReciprocal ||
                     (step.size() == 3 && step[1].sign == SignKind::kTimes && IsFraction(step[2]) &&
                      step[2].numerator == p.d2 && step[2].denominator == p.n2);
    }
    EXPECT_TRUE(byReciprocal) << where();
  }
  if (type == ProblemType::kMultiplication || type == ProblemType::kDivision) {
    bool products = false;
    for (const Step& step : s.steps) products = products || step[0].kind == TermKind::kProduct;
    EXPECT_TRUE(products) << where();
  }
  ExpectAnswerForm(s.steps.back(), value, where);
}

// How many drawn problems the property checks: 100000 in the release run;
// the sanitizer build, many times slower, checks a fifth of them (set in
// CMakeLists.txt).
#ifndef KV_WORKED_PROBLEMS
#define KV_WORKED_PROBLEMS 100000
#endif
constexpr int kProblemsWanted = KV_WORKED_PROBLEMS;

TEST(WorkedSolutions, EveryStepOfEveryDrawnProblemHolds) {
  const ProblemType types[] = {ProblemType::kAddition, ProblemType::kSubtraction,
                               ProblemType::kMultiplication, ProblemType::kDivision,
                               ProblemType::kComparison};
  Checked checked;
  TestRandom random;
  random.Seed(2024);
  for (std::uint64_t round = 0; checked.problems < kProblemsWanted; ++round) {
    for (const ProblemType type : types) {
      // All 16 digit shapes of the four numbers.
      for (int shape = 0; shape < 16; ++shape) {
        std::array<std::int16_t, 4> digits{};
        for (std::size_t k = 0; k < 4; ++k) {
          digits[k] = static_cast<std::int16_t>((shape >> k) & 1 ? 2 : 1);
        }
        const WorksheetFormat format = MakeFormat({.type = std::string(ProblemTypeWord(type)),
                                                   .across = 5,
                                                   .down = 10,
                                                   .digits = digits});
        if (!FormatCanBeDrawn(format)) continue;
        ProblemSet set;
        DrawProblems(format, 1, random, set);
        for (std::size_t i = 1; i <= 10; ++i) {
          for (std::size_t j = 1; j <= 5; ++j) {
            const auto& t = set.tables;
            const DrawnProblem p{t[1][1][i][j], t[2][1][i][j], t[3][1][i][j], t[4][1][i][j]};
            // Each problem in turn plain, mixed on the side of the round,
            // and in the missing-number form.
            const JobLook forms[] = {
                {},
                {.mixedLeft = round % 2 == 0, .mixedRight = round % 3 != 0},
                {.missingNumber = type != ProblemType::kComparison},
            };
            ++checked.problems;
            for (const JobLook& form : forms) {
              CheckProblem(type, p, form);
              if (::testing::Test::HasFailure()) return;
            }
          }
        }
      }
    }
  }
  EXPECT_GE(checked.problems, kProblemsWanted);
}

TEST(WorkedSolutions, TheWorkingAsATeacherWritesIt) {
  struct Case {
    ProblemType type;
    DrawnProblem p;  // n1, n2, d1, d2
    JobLook form;
    const char* working;  // the steps as this test writes them
  };
  const JobLook left{.mixedLeft = true};
  const JobLook missing{.missingNumber = true};
  // clang-format off
  const Case cases[] = {
      {ProblemType::kAddition, {3, 2, 2, 3}, left, "1 1/2 + 2/3 = 3/2 + 2/3 = 9/6 + 4/6 = 13/6 = 2 1/6"},
      // The least common denominator 12, not the product 24.
      {ProblemType::kAddition, {1, 1, 4, 6}, {}, "1/4 + 1/6 = 3/12 + 2/12 = 5/12"},
      {ProblemType::kAddition, {1, 1, 4, 4}, {}, "1/4 + 1/4 = 2/4 = 1/2"},
      {ProblemType::kAddition, {5, 7, 6, 6}, {}, "5/6 + 7/6 = 12/6 = 2"},
      {ProblemType::kSubtraction, {3, 3, 7, 8}, {}, "3/7 - 3/8 = 24/56 - 21/56 = 3/56"},
      {ProblemType::kSubtraction, {9, 1, 4, 4}, left, "2 1/4 - 1/4 = 9/4 - 1/4 = 8/4 = 2"},
      {ProblemType::kMultiplication, {2, 2, 4, 4}, {}, "2/4 x 2/4 = (2*2)/(4*4) = 4/16 = 1/4"},
      {ProblemType::kMultiplication, {9, 4, 2, 3}, {.mixedLeft = true, .mixedRight = true},
       "4 1/2 x 1 1/3 = 9/2 x 4/3 = (9*4)/(2*3) = 36/6 = 6"},
      {ProblemType::kDivision, {2, 4, 3, 5}, {}, "2/3 : 4/5 = 2/3 x 5/4 = (2*5)/(3*4) = 10/12 = 5/6"},
      {ProblemType::kDivision, {7, 1, 8, 4}, {}, "7/8 : 1/4 = 7/8 x 4/1 = (7*4)/(8*1) = 28/8 = 7/2 = 3 1/2"},
      // A side printed mixed keeps 6/3 (no remainder) as a fraction.
      {ProblemType::kAddition, {6, 1, 3, 2}, left, "6/3 + 1/2 = 12/6 + 3/6 = 15/6 = 5/2 = 2 1/2"},
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_EQ(Text(SolveProblem(c.type, c.p, c.form).steps), c.working);
  }

  const WorkedSolution compare = SolveProblem(ProblemType::kComparison, {2, 3, 3, 5}, {});
  EXPECT_EQ(Text(compare.steps), "2/3 ? 3/5 = 10/15 > 9/15 = 2/3 > 3/5");

  // 2/3 + ?/6 = 5/6: the number from 5/6 - 2/3, then the same steps.
  const WorkedSolution found = SolveProblem(ProblemType::kAddition, {2, 1, 3, 6}, missing);
  EXPECT_EQ(Text(found.problem), "2/3 + ?/6 = 5/6");
  EXPECT_EQ(Text(found.finding), "?/6 = 5/6 - 2/3 = 5/6 - 4/6 = 1/6");
  EXPECT_EQ(found.missing, 1);
  EXPECT_EQ(Text(found.steps), "2/3 + 1/6 = 4/6 + 1/6 = 5/6");
  // 2/3 + 2/6 = 1 prints as 1/1; the number is 1/3 over 6.
  const WorkedSolution whole = SolveProblem(ProblemType::kAddition, {2, 2, 3, 6}, missing);
  EXPECT_EQ(Text(whole.problem), "2/3 + ?/6 = 1/1");
  EXPECT_EQ(Text(whole.finding), "?/6 = 1/1 - 2/3 = 3/3 - 2/3 = 1/3 = 2/6");
  EXPECT_EQ(whole.missing, 2);
}

}  // namespace
