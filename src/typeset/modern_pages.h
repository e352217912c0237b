// Modern pages: worksheets and answer keys typeset from the problems
// themselves on a page canvas, in a proportional face at least half as large
// again as the printer's characters; and the list of saved formats as a
// table. Nothing here goes through the 80-column printer stream.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "records/machine.h"
#include "records/problem_set.h"
#include "records/worksheet_format.h"
#include "typeset/sheet_grid.h"

// How the problems of a job are shown: the choices of the classic pages.
struct ProblemLook {
  bool missingNumber = false;  // a box in place of the second numerator, the answer shown
  bool mixedLeft = false;      // improper first fractions as a whole part and a fraction
  bool mixedRight = false;     // the same for the second fractions
  bool worked = false;         // the key shows the working of every problem
};

// Where a version's problems stand on its sheets (typeset/sheet_grid.h),
// measured on the canvas.
SheetGrid WorksheetGrid(PageCanvas& canvas, const WorksheetFormat& format,
                        const ProblemSet& problems, const ProblemLook& look);
// What those sheets change of the format ("5 across do not fit; printed 3
// across, 2 sheets of 25"), empty when they keep it.
std::string WorksheetGridChange(PageCanvas& canvas, const WorksheetFormat& format,
                                const ProblemSet& problems, const ProblemLook& look);

// Told the number of each sheet (from 1) as it begins, for a progress box.
using SheetStarted = std::function<void(int sheet)>;

// The worksheet sheets of one version: a title naming the operation, the
// page label and the version's code (when it has one), the Name, Date and
// Score line, and the problems numbered in reading order through the
// version. Returns the number of sheets.
int TypesetWorksheets(PageCanvas& canvas, const WorksheetFormat& format, const ProblemSet& problems,
                      const ProblemLook& look, const std::string& versionCode,
                      const SheetStarted& started = {});

// The answer key of one version: every problem by its number with its
// answer as text. Returns the number of sheets.
int TypesetAnswerKey(PageCanvas& canvas, const WorksheetFormat& format, const ProblemSet& problems,
                     const ProblemLook& look, const std::string& versionCode,
                     const SheetStarted& started = {});

// The list of saved formats as a table under a dated title, in file order.
void TypesetFormatList(PageCanvas& canvas, const std::vector<WorksheetFormat>& formats,
                       const std::string& date);

// "Adding fractions", "Comparing fractions", ...: the title of a type's sheets.
std::string ModernTitle(const WorksheetFormat& format);
