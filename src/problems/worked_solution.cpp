#include "problems/worked_solution.h"

#include <cstdint>
#include <numeric>
#include <utility>
#include <vector>

#include "problems/answer_text.h"

namespace {
using Value = std::int64_t;

std::int32_t Narrow(Value v) { return static_cast<std::int32_t>(v); }

Term WholeTerm(Value whole) {
  Term t;
  t.kind = TermKind::kWhole;
  t.whole = Narrow(whole);
  return t;
}

Term FractionTerm(Value numerator, Value denominator) {
  Term t;
  t.kind = TermKind::kFraction;
  t.numerator = Narrow(numerator);
  t.denominator = Narrow(denominator);
  return t;
}

Term MissingTerm(Value denominator) {
  Term t = FractionTerm(0, denominator);
  t.missingNumerator = true;
  return t;
}

Term MixedTerm(Value whole, Value numerator, Value denominator) {
  Term t = FractionTerm(numerator, denominator);
  t.kind = TermKind::kMixed;
  t.whole = Narrow(whole);
  return t;
}

Term ProductTerm(Value a, Value b, Value c, Value d) {
  Term t;
  t.kind = TermKind::kProduct;
  t.factors = {Narrow(a), Narrow(b), Narrow(c), Narrow(d)};
  return t;
}

Term SignTerm(SignKind sign) {
  Term t;
  t.kind = TermKind::kSign;
  t.sign = sign;
  return t;
}

// The fraction as the worksheet printed it: on a mixed side an improper
// fraction with a remainder stands as a mixed number; a proper one, or one
// whose numerator is a multiple of its denominator, stays a fraction.
Term PrintedTerm(Value numerator, Value denominator, bool mixed) {
  if (mixed && numerator > denominator && numerator % denominator != 0) {
    return MixedTerm(numerator / denominator, numerator % denominator, denominator);
  }
  return FractionTerm(numerator, denominator);
}

SignKind OperatorOf(ProblemType type) { return OperationSign(type).value_or(SignKind::kPlus); }

Step Binary(const Term& left, SignKind sign, const Term& right) {
  return {left, SignTerm(sign), right};
}

// A step is written only when it shows something new.
void Add(std::vector<Step>& steps, Step step) {
  if (steps.empty() || steps.back() != step) steps.push_back(std::move(step));
}

// Behind a result n/d: its answer as the answer text writes it, its lowest
// terms and then a mixed number when it is above 1; a whole result as a
// whole number at once.
void Finish(std::vector<Step>& steps, Value n, Value d) {
  const AnswerParts a = AnswerPartsOf(n, d);
  const Value sign = a.negative ? -1 : 1;
  if (a.IsWhole()) {
    Add(steps, {WholeTerm(sign * a.whole)});
    return;
  }
  Add(steps, {FractionTerm(sign * a.numerator, a.denominator)});
  if (a.IsMixed()) Add(steps, {MixedTerm(sign * a.whole, a.rest, a.denominator)});
}

// a/b and c/d added or subtracted through their least common denominator;
// returns the result over it.
std::pair<Value, Value> AddOrSubtract(std::vector<Step>& steps, Value a, Value b, SignKind sign,
                                      Value c, Value d) {
  const Value common = std::lcm(b, d);
  const Value left = a * (common / b);
  const Value right = c * (common / d);
  Add(steps, Binary(FractionTerm(left, common), sign, FractionTerm(right, common)));
  const Value n = sign == SignKind::kMinus ? left - right : left + right;
  Add(steps, {FractionTerm(n, common)});
  return {n, common};
}

// a/b times c/d as the products of numerators and of denominators.
std::pair<Value, Value> Multiply(std::vector<Step>& steps, Value a, Value b, Value c, Value d) {
  Add(steps, {ProductTerm(a, c, b, d)});
  Add(steps, {FractionTerm(a * c, b * d)});
  return {a * c, b * d};
}

// The chain from the two improper fractions a/b (sign) c/d to the result, as
// steps behind those already there; returns the result before reduction.
std::pair<Value, Value> Combine(std::vector<Step>& steps, ProblemType type, Value a, Value b,
                                Value c, Value d) {
  const SignKind sign = OperatorOf(type);
  Add(steps, Binary(FractionTerm(a, b), sign, FractionTerm(c, d)));
  switch (type) {
    case ProblemType::kMultiplication: return Multiply(steps, a, b, c, d);
    case ProblemType::kDivision:
      // Dividing is multiplying by the reciprocal.
      Add(steps, Binary(FractionTerm(a, b), SignKind::kTimes, FractionTerm(d, c)));
      return Multiply(steps, a, b, d, c);
    default: return AddOrSubtract(steps, a, b, sign, c, d);
  }
}

std::vector<Step> EquationSteps(ProblemType type, const DrawnProblem& p, bool mixedLeft,
                                bool mixedRight) {
  std::vector<Step> steps;
  Add(steps, Binary(PrintedTerm(p.n1, p.d1, mixedLeft), OperatorOf(type),
                    PrintedTerm(p.n2, p.d2, mixedRight)));
  const auto [n, d] = Combine(steps, type, p.n1, p.d1, p.n2, p.d2);
  Finish(steps, n, d);
  return steps;
}

WorkedSolution Comparison(const DrawnProblem& p, const JobLook& form) {
  WorkedSolution s;
  s.form = SolutionForm::kComparison;
  const Term first = PrintedTerm(p.n1, p.d1, form.mixedLeft);
  const Term second = PrintedTerm(p.n2, p.d2, form.mixedRight);
  const Value common = std::lcm(Value{p.d1}, Value{p.d2});
  const Value left = p.n1 * (common / p.d1);
  const Value right = p.n2 * (common / p.d2);
  const SignKind sign =
      left < right ? SignKind::kLess : (left > right ? SignKind::kGreater : SignKind::kEqual);
  s.steps = {Binary(first, SignKind::kUnknown, second),
             Binary(FractionTerm(left, common), sign, FractionTerm(right, common)),
             Binary(first, sign, second)};
  return s;
}

WorkedSolution MissingNumber(ProblemType type, const DrawnProblem& p) {
  WorkedSolution s;
  s.form = SolutionForm::kMissingNumber;
  // The answer as the worksheet printed it: in lowest terms.
  const auto [n, d] = [&] {
    std::vector<Step> scratch;
    return Combine(scratch, type, p.n1, p.d1, p.n2, p.d2);
  }();
  const Value g = std::gcd(n, d);
  const Value a = n / g;
  const Value b = d / g;
  const SignKind sign = OperatorOf(type);
  s.problem = {FractionTerm(p.n1, p.d1), SignTerm(sign), MissingTerm(p.d2),
               SignTerm(SignKind::kEqual), FractionTerm(a, b)};

  // The missing fraction by the inverse operation.
  std::vector<Step>& f = s.finding;
  f.push_back({MissingTerm(p.d2)});
  std::pair<Value, Value> found;
  switch (type) {
    case ProblemType::kAddition:
      found = Combine(f, ProblemType::kSubtraction, a, b, p.n1, p.d1);
      break;
    case ProblemType::kSubtraction:
      found = Combine(f, ProblemType::kSubtraction, p.n1, p.d1, a, b);
      break;
    case ProblemType::kMultiplication:
      found = Combine(f, ProblemType::kDivision, a, b, p.n1, p.d1);
      break;
    default: found = Combine(f, ProblemType::kDivision, p.n1, p.d1, a, b); break;
  }
  const Value denominator = p.d2;
  if (found.second == denominator) {
    s.missing = Narrow(found.first);
  } else {
    // Lowest terms first, then over the missing fraction's own denominator.
    const Value h = std::gcd(found.first, found.second);
    if (h == 0) return s;
    const Value r = found.first / h;
    const Value q = found.second / h;
    if (q == 0) return s;
    if (h > 1) Add(f, {q == 1 ? WholeTerm(r) : FractionTerm(r, q)});
    s.missing = Narrow(r * (denominator / q));
    Add(f, {FractionTerm(s.missing, denominator)});
  }

  DrawnProblem filled = p;
  filled.n2 = static_cast<std::int16_t>(s.missing);
  s.steps = EquationSteps(type, filled, false, false);
  return s;
}
}  // namespace

WorkedSolution SolveProblem(ProblemType type, const DrawnProblem& p, const JobLook& form) {
  // No number of a problem the program draws is 0; a table changed by hand
  // gets no working rather than a division by 0.
  if (p.n1 <= 0 || p.n2 <= 0 || p.d1 <= 0 || p.d2 <= 0) return {};
  if (type == ProblemType::kComparison) return Comparison(p, form);
  if (form.missingNumber) return MissingNumber(type, p);
  WorkedSolution s;
  s.steps = EquationSteps(type, p, form.mixedLeft, form.mixedRight);
  return s;
}

Term AnswerTerm(Term term) {
  if (term.kind != TermKind::kFraction || term.denominator <= 0) return term;
  if (term.numerator % term.denominator == 0) {
    term.kind = TermKind::kWhole;
    term.whole = term.numerator / term.denominator;
  } else if (term.numerator > term.denominator) {
    term.kind = TermKind::kMixed;
    term.whole = term.numerator / term.denominator;
    term.numerator %= term.denominator;
  }
  return term;
}
