#pragma once

#include <cstdint>

#include "records/job_settings.h"
#include "records/problem_set.h"
#include "records/worksheet_format.h"

struct Machine;
struct PrintOrigin;
class Clock;
class RandomSource;

// Asks the page count, draws the problems and hands them to printing, which
// stands in the caller's print boxes.
void GenerateProblems(Machine& m, const WorksheetFormat& format, const PrintOrigin& origin);

// The seed of a job drawn now: the time of day to the microsecond, so that
// jobs started a moment apart draw different problems.
std::uint64_t SeedFromClock(Clock& clock);

// Seeds the random source with the seed and draws the pages of the format
// (which must pass FormatCanBeDrawn, and leave no ChoicesConflict with the
// choices); the set keeps the seed. The same format, page count, choices and
// seed always give the same problems.
ProblemSet DrawJobProblems(const WorksheetFormat& format, std::int16_t pageCount,
                           std::uint64_t seed, RandomSource& random,
                           const ProblemChoices& choices = {});
