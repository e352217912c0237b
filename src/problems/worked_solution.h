// The working of a problem as a teacher writes it on the board: from the
// problem as printed, step by equal step, to the answer. Held as plain data
// (numbers, fractions, mixed numbers, products and signs), so that each page
// style lays the steps out in its own way: the classic answer pages as one
// line of text, a typeset page with stacked fractions.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "problems/problem_core.h"
#include "problems/problem_signs.h"
#include "records/job_look.h"
#include "records/problem_type.h"

enum class TermKind {
  kWhole,     // a whole number: whole
  kFraction,  // numerator / denominator, unreduced as written
  kMixed,     // whole and numerator / denominator, the fraction proper
  kProduct,   // (factors[0] x factors[1]) / (factors[2] x factors[3])
  kSign,      // an operator or a relation between two terms
};

struct Term {
  TermKind kind = TermKind::kWhole;
  std::int32_t whole = 0;
  std::int32_t numerator = 0;
  std::int32_t denominator = 1;
  std::array<std::int32_t, 4> factors{};
  SignKind sign = SignKind::kPlus;
  // A fraction whose numerator is the missing number of the problem.
  bool missingNumerator = false;
  bool operator==(const Term&) const = default;
};

// A fraction as a key writes an answer: a whole one as a whole number, one
// above 1 as a mixed number; any other term as it is. The pupil's sheet of
// the missing-number form shows its result so too.
Term AnswerTerm(Term term);

// One line of the working: a value, or two values with a sign between them.
using Step = std::vector<Term>;

enum class SolutionForm {
  // steps[0] is the problem as printed, every step equals the one before,
  // the last is the answer.
  kEquation,
  // steps[0] the two fractions as printed with the unknown sign between,
  // steps[1] both over their least common denominator with the sign,
  // steps[2] the fractions as printed with the sign.
  kComparison,
  // problem: the printed problem, its second numerator missing, "=" and the
  // printed answer; finding: the missing fraction, equal step by step to its
  // value over its own denominator, whose numerator is `missing`; steps: then
  // the problem with the number in place, as in kEquation.
  kMissingNumber,
};

struct WorkedSolution {
  SolutionForm form = SolutionForm::kEquation;
  Step problem;
  std::vector<Step> finding;
  std::int32_t missing = 0;
  std::vector<Step> steps;
};

// The working of one problem as the job's look printed it (the missing-number
// form, or the plain form with improper fractions of a side as mixed numbers)
// of a known type ("Comparison" included; the
// missing-number form only for the four arithmetic types). All four numbers
// must be above 0; otherwise there are no steps.
WorkedSolution SolveProblem(ProblemType type, const DrawnProblem& problem, const JobLook& form);
