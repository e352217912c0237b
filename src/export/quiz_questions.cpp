#include "export/quiz_questions.h"

#include <algorithm>

#include "problems/answer_text.h"
#include "problems/distinct_problems.h"
#include "problems/job_problems.h"
#include "problems/problem_signs.h"
#include "records/problem_set.h"
#include "records/problem_type.h"
#include "screen/shown_text.h"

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
                                            std::uint64_t seed, RandomSource& random,
                                            const ProblemChoices& choices) {
  std::vector<QuizQuestion> questions;
  if (count == 0 || !FormatCanBeDrawn(format)) return questions;
  questions.reserve(count);
  // The print job of five pages, drawn and read as print draws and reads
  // it; beyond it the same stream goes on, five pages at a time, since the
  // drawing takes nothing from the stream but the problems themselves.
  ProblemSet set = DrawJobProblems(format, 5, seed, random, choices);
  for (;;) {
    // A format and choices that conflict draw nothing.
    if (set.pageCount == 0) return questions;
    for (const JobProblem& p : JobProblems(format, set)) {
      if (questions.size() == count) return Distinct(format, choices, std::move(questions));
      questions.push_back({p.drawn, p.answerNumerator, p.answerDenominator});
    }
    set = ProblemSet{};
    DrawProblems(format, 5, random, set, choices);
  }
}

std::vector<std::string> AcceptedAnswers(const QuizQuestion& question, const JobLook& form) {
  if (form.missingNumber) return {std::to_string(question.numbers.n2)};
  return AcceptedAnswers(question.answerNumerator, question.answerDenominator);
}

std::vector<ComparisonChoice> ComparisonChoices(const QuizQuestion& question) {
  std::vector<ComparisonChoice> choices;
  for (const std::int16_t code : {kLess, kGreater, kEqual}) {
    choices.push_back({ComparisonGlyph(code), code == question.answerNumerator});
  }
  return choices;
}

std::string QuestionName(const Quiz& quiz, std::size_t k) {
  return ForDocument(quiz.title) + " " + std::to_string(k);
}
