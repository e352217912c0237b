#pragma once

#include <cstdint>

#include "records/job_settings.h"
#include "records/problem_set.h"
#include "records/worksheet_format.h"

struct Machine;
struct PrintOrigin;
class Clock;

// Asks the page count, draws the problems and hands them to printing, which
// stands in the caller's print boxes.
void GenerateProblems(Machine& m, const WorksheetFormat& format, const PrintOrigin& origin);

// The seed of a job drawn now: the time of day to the microsecond, so that
// jobs started a moment apart draw different problems.
std::uint64_t SeedFromClock(Clock& clock);
