#pragma once

#include <cstdint>
#include <string>

#include "records/problem_set.h"
#include "records/worksheet_format.h"

struct Machine;
struct PrintCaller;

// Prints the worksheet pages of the problem set and then the answer sheet as
// one print job, in the print boxes and under the dialogs of the caller.
// Asks first how to print (missing-number form, mixed fractions).
void PrintWorksheets(Machine& m, const WorksheetFormat& format, const ProblemSet& problems,
                     const PrintCaller& caller);

// Draws the question whether the side ("left" or "right") prints improper
// fractions as mixed fractions; the caller takes the Y/N answer.
void AskMixedFraction(Machine& m, const PrintCaller& caller, const std::string& side);
