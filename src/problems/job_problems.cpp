/*
 * Draws a job's problems into a ProblemSet and reads them back in the order its pages show them.
 * DrawJobProblems seeds the random source, has DrawProblems fill each page, and only then lets
 * MakeDistinct replace repeats. DrawProblems clears the set first and draws either through a
 * ChoiceSpace, when choices other than distinctness are set, or through MakeProblem, which takes
 * each number from its own range. JobProblems reads tables 1 to 6 back through a grid clamped by
 * JobGridOf and shapes each side as the look asks.
 */
#include "problems/job_problems.h"

#include <algorithm>
#include <cstddef>
#include <optional>

#include "problems/distinct_problems.h"
#include "problems/fraction.h"
#include "problems/problem_choices.h"
#include "problems/problem_signs.h"
#include "records/machine.h"
#include "records/problem_type.h"

namespace {

// Takes four values from the stream in the order n1, n2, d1, d2; changing that order changes every
// problem a given seed yields.
DrawnProblem MakeProblem(bool subtraction, const RangeLimits& v, RandomSource& random) {
  DrawnProblem p;
  p.n1 = DrawBetween(random, v.lo[1], v.hi[1]);
  p.n2 = DrawBetween(random, v.lo[2], v.hi[2]);
  p.d1 = DrawBetween(random, v.lo[3], v.hi[3]);
  p.d2 = DrawBetween(random, v.lo[4], v.hi[4]);
  if (!subtraction) return p;
  // With equal denominators a second numerator below the first is drawn
  // directly, keeping the denominators alike; it may pass its own maximum.
  if (p.d1 == p.d2 && p.n1 - 1 >= v.lo[2]) p.n2 = DrawBetween(random, v.lo[2], p.n1 - 1);
  // Reached when the first fraction is not above the second, for example 1/3 against 1/2.
  // RepairSubtraction then reworks the problem within the limits.
  if (CompareFractions(p.n1, p.d1, p.n2, p.d2) <= 0) RepairSubtraction(p, v);
  return p;
}

}  // namespace

void DrawProblems(const WorksheetFormat& format, std::int16_t pageCount, RandomSource& random,
                  ProblemSet& problems, const ProblemChoices& choices) {
  // Cleared before any check, so each early return below leaves a default set with no pages.
  problems = ProblemSet{};
  // The tables hold five pages; a format that breaks the limits is not drawn.
  if (pageCount < 1 || pageCount > 5 || !FormatCanBeDrawn(format)) return;
  const ProblemType type = TypeOf(format);
  const RangeLimits v = RangeLimitsOf(format);
  const bool subtraction = type == ProblemType::kSubtraction;
  // Built only with choices: without them not one draw may change. Distinct
  // problems are the set's matter (problems/distinct_problems.h), not the draw's.
  ProblemChoices drawing = choices;
  // With distinct cleared, choices that ask only for distinctness compare equal to the defaults.
  // They then draw through MakeProblem and consume the same stream as no choices at all.
  drawing.distinct = false;
  std::optional<ChoiceSpace> space;
  if (drawing != ProblemChoices{}) {
    space.emplace(v, drawing, subtraction);
    // No problem keeps these choices, so the set stays empty rather than holding fallback values
    // from Draw.
    if (!space->Possible()) return;
  }
  problems.pageCount = pageCount;
  problems.operatorSign = WorksheetSign(type);
  // Page, row, column: the same order JobProblems reads, so the k-th draw becomes problem k.
  for (std::size_t page = 1; page <= static_cast<std::size_t>(pageCount); ++page) {
    for (std::size_t i = 1; i <= static_cast<std::size_t>(format.downCount); ++i) {
      for (std::size_t j = 1; j <= static_cast<std::size_t>(format.acrossCount); ++j) {
        const DrawnProblem p = space ? space->Draw(random) : MakeProblem(subtraction, v, random);
        SetProblem(problems, type, page, i, j, p);
      }
    }
  }
}

ProblemSet DrawJobProblems(const WorksheetFormat& format, std::int16_t pageCount,
                           std::uint64_t seed, RandomSource& random,
                           const ProblemChoices& choices) {
  ProblemSet problems;
  random.Seed(seed);
  DrawProblems(format, pageCount, random, problems, choices);
  // Runs after all pages are drawn, so MakeDistinct sees the whole set and draws onward from where
  // the pages left the stream.
  if (choices.distinct) MakeDistinct(format, choices, problems);
  // Set after drawing, because DrawProblems resets the set it fills.
  problems.seed = seed;
  return problems;
}

JobGrid JobGridOf(const WorksheetFormat& format, const ProblemSet& problems) {
  // A set that was never drawn has 0 pages, so its job yields no problems.
  return {.across = std::clamp<int>(format.acrossCount, 3, 5),
          .down = std::clamp<int>(format.downCount, 3, 10),
          .pages = std::clamp<int>(problems.pageCount, 0, 5)};
}

namespace {

ShownFraction Shown(std::int16_t numerator, std::int16_t denominator, bool mixed) {
  // A whole-number value such as 6/3 keeps its plain form, because a whole part with remainder 0
  // would show a 0 numerator.
  if (mixed && denominator > 0 && numerator > denominator && numerator % denominator != 0) {
    // Example: 7/3 gives whole 2 beside 1/3.
    return {static_cast<std::int16_t>(numerator / denominator),
            static_cast<std::int16_t>(numerator % denominator), denominator};
  }
  return {0, numerator, denominator};
}

}  // namespace

std::vector<JobProblem> JobProblems(const WorksheetFormat& format, const ProblemSet& problems,
                                    const JobLook& look) {
  const JobGrid grid = JobGridOf(format, problems);
  // The missing-number form shows every fraction as drawn.
  const bool mixedFirst = look.mixedLeft && !look.missingNumber;
  const bool mixedSecond = look.mixedRight && !look.missingNumber;
  std::vector<JobProblem> shown;
  shown.reserve(static_cast<std::size_t>(grid.pages * grid.down * grid.across));
  for (int page = 1; page <= grid.pages; ++page) {
    for (int row = 1; row <= grid.down; ++row) {
      for (int column = 1; column <= grid.across; ++column) {
        auto at = [&](std::size_t table) {
          return problems.tables[table][static_cast<std::size_t>(page)]
                                [static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
        };
        JobProblem p;
        p.page = page;
        p.row = row;
        p.column = column;
        // Counts across all pages, so the first problem of page 2 with a 4-by-3 grid is number 13.
        p.number = static_cast<int>(shown.size()) + 1;
        // Tables 1 to 4 hold the four drawn numbers and tables 5 and 6 the answer.
        p.drawn = {.n1 = at(1), .n2 = at(2), .d1 = at(3), .d2 = at(4)};
        p.answerNumerator = at(5);
        p.answerDenominator = at(6);
        p.first = Shown(p.drawn.n1, p.drawn.d1, mixedFirst);
        p.second = Shown(p.drawn.n2, p.drawn.d2, mixedSecond);
        shown.push_back(p);
      }
    }
  }
  return shown;
}
