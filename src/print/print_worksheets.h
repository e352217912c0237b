#pragma once

#include <cstdint>
#include <string>

#include "generate/problem_set.h"
#include "worksheet/worksheet_format.h"

struct Machine;

// Prints the worksheet pages of the problem set and then the answer sheet as
// one print job; printOrigin 1 (Create flow) or 2 (format view). Asks first
// how to print (missing-number form, mixed fractions) in the print box.
void PrintWorksheets(Machine& m, const WorksheetFormat& format, const ProblemSet& problems,
                     std::int16_t printOrigin);

// Draws the question whether the side ("left" or "right") prints improper
// fractions as mixed fractions; the caller takes the Y/N answer.
void AskMixedFraction(Machine& m, std::int16_t printOrigin, const std::string& side);
