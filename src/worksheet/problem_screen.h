#pragma once

#include <string>

#include "print/print_frame.h"

struct Machine;

// Printing from the problem screen: boxes at column 3, the worksheet dialogs.
extern const PrintOrigin kCreateFlowPrinting;

// The whole flow for one new format of the given type: the digit questions,
// the ranges, the layout, then saving (F10) or printing (Enter).
void ProblemScreen(Machine& m, const std::string& problemType);
