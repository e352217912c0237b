/*
 * Turns a drawn problem into the HTML question text and general feedback of a quiz question,
 * writing each fraction in TeX or in slash form as MathStyle chooses. TermText writes one term and
 * MathOf writes one step with blanks between its terms. Joined puts " = " between the steps of the
 * working, and MathHtml escapes the result, wrapping TeX in inline delimiters. QuestionHtml and
 * FeedbackHtml each call SolveProblem with the same form, so the problem the pupil reads matches
 * the working shown afterwards. BankName and BankCategory only escape the names the question bank
 * stores.
 */
#include "export/question_text.h"

#include <cstdint>
#include <vector>

#include "problems/problem_signs.h"

namespace {

// The signs of problems/problem_signs.h in the question's math.
std::string SignText(SignKind sign, MathStyle math) {
  // Only kTex maps to the TeX sign style; kText maps to the typed signs.
  return ::SignText(sign, math == MathStyle::kTex ? SignStyle::kTex : SignStyle::kTyped);
}

std::string Over(const std::string& numerator, const std::string& denominator, MathStyle math) {
  if (math == MathStyle::kTex) return "\\frac{" + numerator + "}{" + denominator + "}";
  return numerator + "/" + denominator;
}

std::string TermText(const Term& term, MathStyle math) {
  const auto number = [](std::int32_t n) { return std::to_string(n); };
  switch (term.kind) {
    case TermKind::kWhole: return number(term.whole);
    case TermKind::kFraction:
      // A missing numerator is written as "?", as in "?/8" or "\frac{?}{8}".
      return Over(term.missingNumerator ? "?" : number(term.numerator), number(term.denominator),
                  math);
    case TermKind::kMixed:
      // TeX sets the whole part against its fraction; the slash form needs
      // the blank the pupil types.
      return number(term.whole) + (math == MathStyle::kTex ? "" : " ") +
             Over(number(term.numerator), number(term.denominator), math);
    // Four factors form two products over each other. In slash form the parentheses keep "(2 ×
    // 3)/(4 × 5)" from reading as 2 × 3/4 × 5.
    case TermKind::kProduct: {
      const auto& f = term.factors;
      const std::string times = " " + SignText(SignKind::kTimes, math) + " ";
      if (math == MathStyle::kTex) {
        return Over(number(f[0]) + times + number(f[1]), number(f[2]) + times + number(f[3]), math);
      }
      return "(" + number(f[0]) + times + number(f[1]) + ")/(" + number(f[2]) + times +
             number(f[3]) + ")";
    }
    case TermKind::kSign: return SignText(term.sign, math);
  }
  // Reached only for a kind outside the switch, which gives an empty string.
  return {};
}

// Math in HTML: TeX between the inline delimiters MathJax looks for.
std::string MathHtml(const std::string& math, MathStyle style) {
  // Escaping comes after the delimiters are added and leaves backslashes alone, so MathJax still
  // finds "\(" and "\)", while a "<" sign in the math becomes "&lt;".
  if (style == MathStyle::kTex) return HtmlEscaped("\\(" + math + "\\)");
  return HtmlEscaped(math);
}

std::string Joined(const std::vector<Step>& steps, MathStyle math) {
  std::string text;
  // The first step gets no separator, so steps a, b, c read "a = b = c".
  for (const Step& step : steps) text += (text.empty() ? "" : " = ") + MathOf(step, math);
  return text;
}

// Only kind, numerator and denominator are set; every other field keeps its default.
Term Fraction(std::int32_t numerator, std::int32_t denominator) {
  Term term;
  term.kind = TermKind::kFraction;
  term.numerator = numerator;
  term.denominator = denominator;
  return term;
}

}  // namespace

// The text is escaped byte by byte, so UTF-8 sequences pass through unchanged; quotes are not
// escaped.
std::string HtmlEscaped(std::string_view text) {
  std::string escaped;
  for (const char c : text) {
    switch (c) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

std::string MathOf(const Step& step, MathStyle math) {
  std::string text;
  for (const Term& term : step) text += (text.empty() ? "" : " ") + TermText(term, math);
  return text;
}

std::string QuestionHtml(ProblemType type, const QuizQuestion& question, MathStyle math,
                         const JobLook& form) {
  const DrawnProblem& p = question.numbers;
  // Both drawn fractions as plain terms, used by the comparison and as the fallback problem below.
  const Step first = {Fraction(p.n1, p.d1)};
  const Step second = {Fraction(p.n2, p.d2)};
  if (type == ProblemType::kComparison) {
    return "Which sign goes between " + MathHtml(MathOf(first, math), math) + " and " +
           MathHtml(MathOf(second, math), math) + "?";
  }
  if (form.missingNumber) {
    // The problem as the pupil's sheet shows it, the result as the key
    // writes answers.
    Step problem = SolveProblem(type, p, form).problem;
    // The check on empty keeps back() off an empty step.
    if (!problem.empty()) problem.back() = AnswerTerm(problem.back());
    return "Find the missing number: " + MathHtml(MathOf(problem, math), math) +
           ". Write the number that stands for ?.";
  }
  Term sign;
  sign.kind = TermKind::kSign;
  // A type with no operation sign is shown with a plus.
  sign.sign = OperationSign(type).value_or(SignKind::kPlus);
  // The fractions as printed: improper ones as mixed numbers on a mixed side.
  const WorkedSolution s = SolveProblem(type, p, form);
  // When the solution has no steps, the problem is rebuilt from the two drawn fractions with the
  // sign between them.
  const Step problem = s.steps.empty() ? Step{first[0], sign, second[0]} : s.steps.front();
  return "Work out " + MathHtml(MathOf(problem, math), math) +
         ". Write the answer as a fraction in lowest terms or as a mixed number.";
}

std::string FeedbackHtml(ProblemType type, const QuizQuestion& question, MathStyle math,
                         const JobLook& form) {
  const WorkedSolution s = SolveProblem(type, question.numbers, form);
  switch (s.form) {
    case SolutionForm::kComparison:
      // With fewer than three steps there is nothing to explain, and the joined steps at the end
      // are used instead.
      if (s.steps.size() < 3) break;
      return MathHtml(MathOf(s.steps[0], math), math) + ": " +
             MathHtml(MathOf(s.steps[1], math), math) + ", so " +
             MathHtml(MathOf(s.steps[2], math), math);
    case SolutionForm::kMissingNumber:
      return MathHtml(MathOf(s.problem, math), math) + ": " +
             MathHtml(Joined(s.finding, math), math) + ", so ? = " + std::to_string(s.missing) +
             ": " + MathHtml(Joined(s.steps, math), math);
    // Equations take the default below: the whole working as one chain.
    case SolutionForm::kEquation: break;
  }
  return MathHtml(Joined(s.steps, math), math);
}

std::string BankName(const Quiz& quiz, std::size_t k) { return HtmlEscaped(QuestionName(quiz, k)); }

// Escaping leaves "/" untouched, so "A/B" still names B nested in A under the course's top
// category.
std::string BankCategory(std::string_view path) { return "$course$/top/" + HtmlEscaped(path); }
