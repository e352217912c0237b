// The problems of a job: drawn from its format, choices and seed, and read
// as its pages show them. Every page that shows a job's problems or answers
// (the classic worksheet and answer sheet, the worked answers, the modern
// worksheets and keys) and the export draw and read them here, so that
// problem k is the same problem on each of them.
#pragma once

#include <cstdint>
#include <vector>

#include "problems/problem_core.h"
#include "records/job_look.h"
#include "records/job_settings.h"
#include "records/problem_set.h"
#include "records/worksheet_format.h"

class RandomSource;

// Fills pages 1 to pageCount (1 to 5) of the set with problems drawn from
// the format, continuing the random stream from page to page, and sets the
// page count and the operator sign. The format must pass FormatCanBeDrawn,
// and with choices the format and the choices must leave no
// ChoicesConflict; otherwise the set stays empty. Without choices the
// problems are drawn exactly as they always were: four numbers, each from
// its range, and a "Subtraction" that is not positive repaired. With choices
// each fraction is drawn among those that keep them (problem_choices.h).
void DrawProblems(const WorksheetFormat& format, std::int16_t pageCount, RandomSource& random,
                  ProblemSet& problems, const ProblemChoices& choices = {});

// Seeds the random source with the seed and draws the pages of the format
// (which must pass FormatCanBeDrawn, and leave no ChoicesConflict with the
// choices, nor a DistinctShortfall for its problems); the set keeps the seed.
// With distinct choices a repeat is replaced as MakeDistinct replaces it.
// The same format, page count, choices and seed always give the same
// problems.
ProblemSet DrawJobProblems(const WorksheetFormat& format, std::int16_t pageCount,
                           std::uint64_t seed, RandomSource& random,
                           const ProblemChoices& choices = {});

// The pages, rows and columns a job prints: the format's counts held to the
// limits of the tables, so that a record changed by hand reads no table
// beyond its end.
struct JobGrid {
  int across = 0;
  int down = 0;
  int pages = 0;
};
JobGrid JobGridOf(const WorksheetFormat& format, const ProblemSet& problems);

// A fraction as a page shows it: numerator/denominator when whole is 0,
// else the whole part beside a proper fraction.
struct ShownFraction {
  std::int16_t whole = 0;
  std::int16_t numerator = 0;
  std::int16_t denominator = 1;
};

struct JobProblem {
  int page = 0;  // from 1, as are row and column
  int row = 0;
  int column = 0;
  int number = 0;  // from 1, through the whole job
  DrawnProblem drawn;
  // The answer in lowest terms; for "Comparison" the ComparisonCode over 1.
  std::int16_t answerNumerator = 0;
  std::int16_t answerDenominator = 1;
  // The two fractions as the look shows them: on a mixed side of the plain
  // form an improper fraction with a remainder stands as a mixed number.
  ShownFraction first;
  ShownFraction second;
};

// The problems of the set in reading order: page by page, each page row by
// row, each row from the left.
std::vector<JobProblem> JobProblems(const WorksheetFormat& format, const ProblemSet& problems,
                                    const JobLook& look = {});
