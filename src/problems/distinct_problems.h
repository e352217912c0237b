// Problems that do not repeat within a version: no two with the same four
// numbers in the same places. Whether a version can have them is decided by
// counting what the ranges and the choices allow, before anything is drawn;
// a repeat is then replaced by the next problem after it, in a fixed order,
// that the version does not hold yet. Nothing is drawn again until it
// happens to differ.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "problems/problem_core.h"
#include "records/job_settings.h"
#include "records/problem_set.h"
#include "records/worksheet_format.h"

// How many different problems the format's ranges allow under the choices
// (a "Subtraction" counting those with a positive difference). The format
// must pass FormatCanBeDrawn.
std::uint64_t DistinctProblemsAllowed(const WorksheetFormat& format, const ProblemChoices& choices);

// Empty when the choices do not ask for distinct problems or the ranges
// allow `wanted` of them; otherwise the shortfall in a few words that fit
// the screens' bottom row: "the ranges allow only 36 different problems, 50
// are needed".
std::string DistinctShortfall(const WorksheetFormat& format, std::uint64_t wanted,
                              const ProblemChoices& choices);

// Each problem that repeats one before it, in reading order, becomes the
// first problem after it (denominators, then numerators, first fraction
// first, each from its range's start again past its end) that keeps the
// ranges and the choices and stands nowhere before it. The problems must
// leave no DistinctShortfall for their number.
void MakeDistinct(const WorksheetFormat& format, const ProblemChoices& choices,
                  std::vector<DrawnProblem>& problems);

// The same over the pages of a set, in reading order, with the answers of
// the problems replaced.
void MakeDistinct(const WorksheetFormat& format, const ProblemChoices& choices, ProblemSet& set);
