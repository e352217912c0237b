// Where the problems of a modern worksheet stand: how large their type is,
// how many columns a sheet has and how wide each one is, and how a page of
// the format is shared among sheets. Decided once per version over all its
// pages, from widths measured in the real face, so that a version's code
// prints the same sheets again.
#pragma once

#include <string>
#include <vector>

// The printer's characters of the classic pages: DejaVu Sans Mono at ten
// characters to the inch.
inline constexpr double kClassicSize = 7.2 * 2048.0 / 1233.0;
// The problems stand this many times as large as the classic characters at
// most, and never smaller than the least; one size for a whole version.
inline constexpr double kLargestScale = 1.5;
inline constexpr double kLeastScale = 1.15;
// Room for the pupil's working under every row of problems, at least.
inline constexpr double kWorkingSpace = 30.0;

// What the plan is measured from. Widths of problems are in ems of the
// problem type (the width at 1 point), so that one measurement serves every
// size tried.
struct GridRequest {
  double bodyWidth = 0.0;   // between the side margins, points
  double bodyHeight = 0.0;  // from under the header to the bottom margin
  int across = 0;           // the format's page
  int down = 0;
  // Every problem of the version in reading order, page after page: its own
  // width with the room for the answer the pupil writes behind it.
  std::vector<double> cellEms;
  double rowEms = 0.0;      // a row of problems, top to bottom
  double labelWidth = 0.0;  // the number before each problem, points
  double columnGap = 0.0;   // between two columns, points
};

struct SheetGrid {
  double scale = 0.0;  // of kClassicSize
  double size = 0.0;   // of the problems, points
  int columns = 0;
  // How many problems each sheet of one page holds: equal shares, the
  // larger first (25 + 25, 17 + 17 + 16).
  std::vector<int> sheetCounts;
  // Each column: the label and the widest problem with its answer room in it.
  std::vector<double> columnWidths;
  int pages = 0;
  int problems = 0;

  int SheetsPerPage() const { return static_cast<int>(sheetCounts.size()); }
  int Sheets() const { return pages * SheetsPerPage(); }
  int RowsOn(int sheetOfPage) const;
  // From the top of the body to the top of each row of that sheet: the
  // height left over shared as working space under every row.
  double RowPitch(int sheetOfPage, double bodyHeight, double rowHeight) const;
};

// The largest type that keeps the format's across, then its page on one
// sheet; only where no size down to the least keeps the across are there
// fewer columns, and only where no size keeps the page on one sheet does it
// split into sheets of equal counts.
SheetGrid PlanSheets(const GridRequest& request);

// What differs from the format, in a few words: "5 across do not fit;
// printed 3 across, 2 sheets of 25"; empty when nothing does.
std::string GridChange(const SheetGrid& grid, int across);

// One line for a job of several versions, each with its change ("" where
// it kept the format): versions that print alike are named together,
// "versions 3, 8: printed 3 across"; a job of one version as GridChange
// says it. Empty when every version kept the format.
std::string JobGridChange(const std::vector<std::string>& changes);
