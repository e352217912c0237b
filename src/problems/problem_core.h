// The parts that a problem is drawn from, apart from any screen: whether a
// format can be drawn, its ranges' values, one number drawn, a "Subtraction"
// repaired, and a problem put into a set with its answer. The random source
// is handed in, so a test can fix every draw; a job's problems are drawn
// from these in problems/job_problems.h.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "records/problem_set.h"
#include "records/problem_type.h"
#include "records/worksheet_format.h"

class RandomSource;

// True when the format holds what the Create flow guarantees: a known type,
// 3 to 5 across, 3 to 10 down, one or two digits per number, every range a
// whole number (digits only, blanks aside) within its digit count with its minimum at most its
// maximum, and for "Subtraction" at least one positive difference. Only such a format can be drawn:
// a record changed outside the program could otherwise send the repair searches past their ranges
// or divide by a zero denominator.
bool FormatCanBeDrawn(const WorksheetFormat& format);

// The four numbers of one problem as drawn: numerators and denominators of
// the first and the second fraction.
struct DrawnProblem {
  std::int16_t n1 = 0, n2 = 0, d1 = 0, d2 = 0;
};

// The values of the four ranges, indexed by number 1 to 4 (index 0 unused).
struct RangeLimits {
  std::array<std::int16_t, 5> lo{};
  std::array<std::int16_t, 5> hi{};
};

// lo + floor(r x (hi - lo + 1)) for one fresh r: every value of lo..hi
// (within -32768..32767) equally likely.
std::int16_t DrawBetween(RandomSource& random, std::int32_t lo, std::int32_t hi);

// The values of the format's ranges; 0 for a range text that is no whole
// number from 1 to 99.
RangeLimits RangeLimitsOf(const WorksheetFormat& format);

// Turns a "Subtraction" whose difference is not positive into one that is:
// the first fraction up (N1 rising from its draw, for each N1 D1 falling from
// its draw) to the first pair above the smallest second fraction the ranges
// allow, then the second fraction down (N2 falling, for each N2 D2 rising) to
// the first pair below the new first fraction.
void RepairSubtraction(DrawnProblem& problem, const RangeLimits& limits);

// Puts the problem at page, row and column (from 1) of the set with its
// answer: in lowest terms, or a comparison's code over 1.
void SetProblem(ProblemSet& problems, ProblemType type, std::size_t page, std::size_t row,
                std::size_t column, const DrawnProblem& problem);
