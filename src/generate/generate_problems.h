#pragma once

#include <cstdint>

#include "records/worksheet_format.h"

struct Machine;
struct PrintCaller;

// Asks the page count, draws the problems and hands them to printing, which
// stands in the caller's print boxes.
void GenerateProblems(Machine& m, const WorksheetFormat& format, const PrintCaller& caller);
