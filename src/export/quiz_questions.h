// The problems of a worksheet as questions for a learning platform: drawn
// exactly as a print job draws them, in the order a pupil reads the printed
// pages, with their exact answers as text. No screen, no disk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "problems/problem_core.h"
#include "problems/worked_solution.h"
#include "records/job_settings.h"
#include "records/problem_type.h"
#include "records/worksheet_format.h"

class RandomSource;

struct QuizQuestion {
  DrawnProblem numbers;
  // In lowest terms; for "Comparison" the ComparisonCode over 1.
  std::int16_t answerNumerator = 0;
  std::int16_t answerDenominator = 1;
};

// How the fractions of a question and its working are written.
enum class MathStyle {
  kTex,   // \frac{3}{7}, typeset by the platform
  kText,  // 3/7, as on the printed sheet
};

// Everything an export file is made of.
struct Quiz {
  std::string title;  // the format's name as stored (code page 437)
  ProblemType type = ProblemType::kUnknown;
  std::uint64_t seed = 0;
  std::vector<QuizQuestion> questions;
  MathStyle math = MathStyle::kTex;
  // The category below the course's default one, UTF-8, "/" between the
  // names of nested categories; empty: the category chosen on import.
  std::string category;
  // How the sheet of the same seed shows the problems: the missing-number
  // form asks for the missing numerator; mixed sides write their improper
  // fractions as mixed numbers.
  JobLook form;
};

// Draws count questions from the format (which must pass FormatCanBeDrawn)
// with the seed: question k is problem k of a print job with the same seed
// and choices (DrawJobProblems), counting page by page, each page row by row
// from the left (JobProblems). Beyond the pages one job may print, the same
// stream simply goes on. The format and the choices must leave no
// ChoicesConflict.
std::vector<QuizQuestion> DrawQuizQuestions(const WorksheetFormat& format, std::size_t count,
                                            std::uint64_t seed, RandomSource& random,
                                            const ProblemChoices& choices = {});

// Every way of writing the answer that earns full marks, as
// problems/answer_text.h writes them; in the missing-number form the
// missing numerator.
std::vector<std::string> AcceptedAnswers(const QuizQuestion& question, const JobLook& form = {});

// The three signs a comparison offers, the right one marked.
struct ComparisonChoice {
  std::string sign;
  bool right = false;
};
std::vector<ComparisonChoice> ComparisonChoices(const QuizQuestion& question);

// "NAME 7": the name of question k (from 1) on the platform.
std::string QuestionName(const Quiz& quiz, std::size_t k);
