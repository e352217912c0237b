#pragma once

#include <cstdint>

#include "worksheet/worksheet_format.h"

struct Machine;

// Asks the page count, draws the problems and hands them to printing.
// origin 1: called from the Create flow; 2: from the format view.
void GenerateProblems(Machine& m, const WorksheetFormat& format, std::int16_t origin);
