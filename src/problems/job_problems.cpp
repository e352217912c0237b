#include "problems/job_problems.h"

#include <algorithm>

#include "problems/distinct_problems.h"
#include "records/machine.h"

ProblemSet DrawJobProblems(const WorksheetFormat& format, std::int16_t pageCount,
                           std::uint64_t seed, RandomSource& random,
                           const ProblemChoices& choices) {
  ProblemSet problems;
  random.Seed(seed);
  DrawProblems(format, pageCount, random, problems, choices);
  if (choices.distinct) MakeDistinct(format, choices, problems);
  problems.seed = seed;
  return problems;
}

JobGrid JobGridOf(const WorksheetFormat& format, const ProblemSet& problems) {
  return {.across = std::clamp<int>(format.acrossCount, 3, 5),
          .down = std::clamp<int>(format.downCount, 3, 10),
          .pages = std::clamp<int>(problems.pageCount, 0, 5)};
}

namespace {

ShownFraction Shown(std::int16_t numerator, std::int16_t denominator, bool mixed) {
  if (mixed && denominator > 0 && numerator > denominator && numerator % denominator != 0) {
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
        p.number = static_cast<int>(shown.size()) + 1;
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
