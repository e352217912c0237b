#include "export/quiz_questions.h"

#include <algorithm>

#include "problems/answer_text.h"
#include "problems/job_problems.h"
#include "problems/problem_signs.h"
#include "records/problem_set.h"
#include "screen/shown_text.h"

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
      if (questions.size() == count) return questions;
      questions.push_back({p.drawn, p.answerNumerator, p.answerDenominator});
    }
    set = ProblemSet{};
    DrawProblems(format, 5, random, set, choices);
  }
}

std::vector<std::string> AcceptedAnswers(const QuizQuestion& question) {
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
