// Modern pages: worksheets and answer keys typeset from the problems
// themselves on a page canvas, in a proportional face at least half as large
// again as the printer's characters; and the list of saved formats as a
// table. Nothing here goes through the 80-column printer stream.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "records/job_look.h"
#include "records/machine.h"
#include "records/problem_set.h"
#include "records/worksheet_format.h"
#include "typeset/sheet_grid.h"

// Where a version's problems stand on its sheets (typeset/sheet_grid.h),
// measured on the canvas.
SheetGrid WorksheetGrid(PageCanvas& canvas, const WorksheetFormat& format,
                        const ProblemSet& problems, const JobLook& look);
// What those sheets change of the format ("5 across do not fit; printed 3
// across, 2 sheets of 25"), empty when they keep it.
std::string WorksheetGridChange(PageCanvas& canvas, const WorksheetFormat& format,
                                const ProblemSet& problems, const JobLook& look);

// Told the number of each sheet (from 1) as it begins, for a progress box.
using SheetStarted = std::function<void(int sheet)>;

// The worksheet sheets of one version: a title naming the operation, the
// page label and the version's code (when it has one), the Name, Date and
// Score line, and the problems numbered in reading order through the
// version. Returns the number of sheets.
int TypesetWorksheets(PageCanvas& canvas, const WorksheetFormat& format, const ProblemSet& problems,
                      const JobLook& look, const std::string& versionCode,
                      const SheetStarted& started = {});

// The answer key of one version: every problem by its number with its
// answer as text. Returns the number of sheets.
int TypesetAnswerKey(PageCanvas& canvas, const WorksheetFormat& format, const ProblemSet& problems,
                     const JobLook& look, const std::string& versionCode,
                     const SheetStarted& started = {});

// One version's problems for the key booklet, with its code and look.
struct KeyVersion {
  const ProblemSet* problems = nullptr;
  std::string code;
  JobLook look;
};

// The plain keys of a class set at its end, as a booklet: each version a
// compact block (its number and code, then every answer by its number, with
// no decimals) in a smaller type, as many blocks to a sheet as fit, in
// version order. Returns the number of sheets.
int TypesetKeyBooklet(PageCanvas& canvas, const WorksheetFormat& format,
                      const std::vector<KeyVersion>& versions, const SheetStarted& started = {});

// The list of saved formats as a table under a dated title, in file order.
void TypesetFormatList(PageCanvas& canvas, const std::vector<WorksheetFormat>& formats,
                       const std::string& date);

// "Adding fractions", "Comparing fractions", ...: the title of a type's sheets.
std::string ModernTitle(const WorksheetFormat& format);
