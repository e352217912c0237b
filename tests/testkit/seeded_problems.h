// A job's problems drawn from a seed the test picks, as a print job draws
// them, with the seed kept in the set: the same call gives the same sheets.
// Header only: the tests that use it link the problems library themselves.
#pragma once

#include <cstdint>

#include "problems/job_problems.h"
#include "records/problem_set.h"
#include "records/worksheet_format.h"
#include "testkit/test_machine.h"

inline ProblemSet Draw(const WorksheetFormat& format, int pages, std::uint64_t seed = 7) {
  TestRandom random;
  random.Seed(seed);
  ProblemSet set;
  DrawProblems(format, static_cast<std::int16_t>(pages), random, set);
  set.seed = seed;
  return set;
}
