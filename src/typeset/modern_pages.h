// Modern pages: worksheets and answer keys typeset from the problems
// themselves on a page canvas, in a proportional face at least half as large
// again as the printer's characters; and the list of saved formats as a
// table. Nothing here goes through the 80-column printer stream.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "records/job_look.h"
#include "records/problem_set.h"
#include "records/worksheet_format.h"
#include "typeset/review_grid.h"
#include "typeset/sheet_grid.h"

class PageCanvas;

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

// ---- Review sheets ----

// A section of a review sheet: a format and the problems it shows.
struct ReviewSectionPage {
  WorksheetFormat format;
  ProblemSet problems;  // its first count problems in reading order are shown
  int count = 0;
  JobLook look;
};

// Where the sections of one version stand (typeset/review_grid.h),
// measured on the canvas.
std::vector<ReviewSheet> ReviewSheetPlan(PageCanvas& canvas,
                                         const std::vector<ReviewSectionPage>& sections);

// The sheets of one version of a review: a title, the sheet's label and the
// version's code, the Name, Date and Score line with the sheet's own total,
// then each section under a heading naming its operation, its problems laid
// out by its format's across and numbered on through the version. Returns
// the number of sheets.
int TypesetReviewSheets(PageCanvas& canvas, const std::vector<ReviewSectionPage>& sections,
                        const std::string& versionCode, const SheetStarted& started = {});

// The one key of a version of a review, numbered as its sheets, each
// section's answers under its heading; worked: the working of every
// problem. Returns the number of sheets.
int TypesetReviewKey(PageCanvas& canvas, const std::vector<ReviewSectionPage>& sections,
                     bool worked, const std::string& versionCode, const SheetStarted& started = {});
