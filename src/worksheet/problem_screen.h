#pragma once

#include <string>

struct Machine;

// The whole flow for one new format of the given type: the digit questions,
// the ranges, the layout, then saving (F10) or printing (Enter).
void ProblemScreen(Machine& m, const std::string& problemType);

// Asks Enter to go on or Esc to choose the digits again: 2 for Enter, 1 for Esc.
int ConfirmProblem(Machine& m);
