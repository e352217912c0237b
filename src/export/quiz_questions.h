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
  PrintedForm form;
};

// Draws count questions from the format (which must pass FormatCanBeDrawn)
// on a random source the caller has seeded: question k is problem k of a
// print job with the same seed, counting page by page, each page row by row
// from the left. Beyond the pages one job may print, the same stream simply
// goes on.
// With choices, the problems of a job with those choices (the format and the
// choices must leave no ChoicesConflict).
std::vector<QuizQuestion> DrawQuizQuestions(const WorksheetFormat& format, std::size_t count,
                                            RandomSource& random,
                                            const ProblemChoices& choices = {});

// "3/4"; a whole number as itself ("2").
std::string FractionText(std::int32_t numerator, std::int32_t denominator);

// Every way of writing the answer that earns full marks: the fraction in
// lowest terms, and for an improper one the mixed number ("7/4", "1 3/4");
// a whole answer as "2" and "2/1". In the missing-number form: the missing
// numerator.
std::vector<std::string> AcceptedAnswers(const QuizQuestion& question,
                                         const PrintedForm& form = {});

// The three signs a comparison offers, the right one marked.
struct ComparisonChoice {
  std::string sign;
  bool right = false;
};
std::vector<ComparisonChoice> ComparisonChoices(const QuizQuestion& question);

// A stored name as UTF-8: code page 437 letters as their Unicode characters,
// control bytes as U+FFFD, so that no output file carries a raw control byte.
std::string NameAsUtf8(std::string_view cp437);

// "NAME 7": the name of question k (from 1) on the platform.
std::string QuestionName(const Quiz& quiz, std::size_t k);
