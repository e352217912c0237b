#pragma once

#include <cstdint>

#include "generate/problem_set.h"
#include "worksheet/worksheet_format.h"

struct Machine;

// Prints the worksheet pages of the problem set and then the answer sheet as
// one print job; printOrigin 1 (Create flow) or 2 (format view).
void PrintWorksheets(Machine& m, const WorksheetFormat& format, const ProblemSet& problems,
                     std::int16_t printOrigin);
