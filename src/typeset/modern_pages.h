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

// Where a version's problems stand: the columns of the format as far as
// they fit across the sheet at the modern size, and the rows of a sheet.
struct ModernGrid {
  int columns = 0;
  int rowsPerSheet = 0;
  int sheets = 0;
  int problems = 0;
};
ModernGrid WorksheetGrid(PageCanvas& canvas, const WorksheetFormat& format,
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

// The list of saved formats as a table under a dated title, in file order.
void TypesetFormatList(PageCanvas& canvas, const std::vector<WorksheetFormat>& formats,
                       const std::string& date);

// "Adding fractions", "Comparing fractions", ...: the title of a type's sheets.
std::string ModernTitle(const WorksheetFormat& format);
