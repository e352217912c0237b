#pragma once

#include <string>

#include "records/worksheet_format.h"

struct Machine;

// Edits the four ranges of the format digit by digit, starting from the
// defaults of its digit counts, and writes them into the format once the user
// confirms them. operatorText is the sign shown between the fractions.
void RangeEditor(Machine& m, WorksheetFormat& format, const std::string& operatorText);
