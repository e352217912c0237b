#include "export/quiz_questions.h"

#include <algorithm>

#include "problems/distinct_problems.h"
#include "problems/problem_signs.h"
#include "records/problem_set.h"
#include "records/problem_type.h"
#include "screen/cp437.h"

namespace {

// The questions with no two alike, the way a print job's problems are made
// distinct, so that question k stays problem k of print with the same seed.
std::vector<QuizQuestion> Distinct(const WorksheetFormat& format, const ProblemChoices& choices,
                                   std::vector<QuizQuestion> questions) {
  if (!choices.distinct) return questions;
  std::vector<DrawnProblem> problems;
  problems.reserve(questions.size());
  for (const QuizQuestion& q : questions) problems.push_back(q.numbers);
  MakeDistinct(format, choices, problems);
  for (std::size_t k = 0; k < questions.size(); ++k) {
    const DrawnProblem& p = problems[k];
    QuizQuestion& q = questions[k];
    if (p.n1 == q.numbers.n1 && p.n2 == q.numbers.n2 && p.d1 == q.numbers.d1 &&
        p.d2 == q.numbers.d2) {
      continue;
    }
    ProblemSet one;
    SetProblem(one, TypeOf(format), 1, 1, 1, p);
    q.numbers = p;
    q.answerNumerator = one.tables[5][1][1][1];
    q.answerDenominator = one.tables[6][1][1][1];
  }
  return questions;
}

}  // namespace

std::vector<QuizQuestion> DrawQuizQuestions(const WorksheetFormat& format, std::size_t count,
                                            RandomSource& random, const ProblemChoices& choices) {
  std::vector<QuizQuestion> questions;
  if (count == 0 || !FormatCanBeDrawn(format)) return questions;
  questions.reserve(count);
  const auto across = static_cast<std::size_t>(format.acrossCount);
  const auto down = static_cast<std::size_t>(format.downCount);
  // The print job's own drawing, five pages at a time: it takes nothing from
  // the stream but the problems themselves, so each call goes on where the
  // last one stopped, and the first pages are those of any job of the seed.
  while (questions.size() < count) {
    ProblemSet set;
    DrawProblems(format, 5, random, set, choices);
    // A format and choices that conflict draw nothing.
    if (set.pageCount == 0) return questions;
    const auto& t = set.tables;
    for (std::size_t page = 1; page <= 5; ++page) {
      for (std::size_t i = 1; i <= down; ++i) {
        for (std::size_t j = 1; j <= across; ++j) {
          if (questions.size() == count) return Distinct(format, choices, std::move(questions));
          QuizQuestion q;
          q.numbers = {t[1][page][i][j], t[2][page][i][j], t[3][page][i][j], t[4][page][i][j]};
          q.answerNumerator = t[5][page][i][j];
          q.answerDenominator = t[6][page][i][j];
          questions.push_back(q);
        }
      }
    }
  }
  return Distinct(format, choices, std::move(questions));
}

std::string FractionText(std::int32_t numerator, std::int32_t denominator) {
  if (denominator == 1) return std::to_string(numerator);
  return std::to_string(numerator) + "/" + std::to_string(denominator);
}

std::vector<std::string> AcceptedAnswers(const QuizQuestion& question, const PrintedForm& form) {
  if (form.missingNumber) return {std::to_string(question.numbers.n2)};
  const std::int32_t n = question.answerNumerator;
  const std::int32_t d = question.answerDenominator;
  if (d == 1) return {std::to_string(n), std::to_string(n) + "/1"};
  if (n < d) return {FractionText(n, d)};
  return {FractionText(n, d), std::to_string(n / d) + " " + FractionText(n % d, d)};
}

std::vector<ComparisonChoice> ComparisonChoices(const QuizQuestion& question) {
  std::vector<ComparisonChoice> choices;
  for (const std::int16_t code : {kLess, kGreater, kEqual}) {
    choices.push_back({ComparisonGlyph(code), code == question.answerNumerator});
  }
  return choices;
}

std::string NameAsUtf8(std::string_view cp437) {
  std::string text;
  for (const char c : cp437) {
    const auto code = static_cast<unsigned char>(c);
    if (code < 32 || code == 127) {
      text += "\uFFFD";
    } else if (code < 128) {
      text += c;
    } else {
      text += Cp437ToUtf8(code);
    }
  }
  return text;
}

std::string QuestionName(const Quiz& quiz, std::size_t k) {
  return NameAsUtf8(quiz.title) + " " + std::to_string(k);
}
