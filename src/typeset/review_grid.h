// Where the sections of a review sheet stand: which sheet each section is
// on, how many columns it has and how wide they are, and the one size of
// type of each sheet. Sheets hold whole sections; only a section too tall
// for a sheet of its own goes on over the next. Measured like a worksheet's
// grid (typeset/sheet_grid.h): widths in ems, so one measurement serves
// every size tried.
#pragma once

#include <vector>

struct ReviewSectionRequest {
  int across = 0;               // the format's across
  std::vector<double> cellEms;  // each problem with its answer room, reading order
  double rowEms = 0.0;          // a row of problems, top to bottom
};

struct ReviewGridRequest {
  double bodyWidth = 0.0;      // between the side margins, points
  double bodyHeight = 0.0;     // from under the header to the bottom margin
  double headingHeight = 0.0;  // a section's heading with the room under it, points
  double labelWidth = 0.0;     // the number before each problem, points
  double columnGap = 0.0;      // least room between two columns, points
  std::vector<ReviewSectionRequest> sections;
};

// One section, or the part of one that a sheet holds.
struct ReviewPart {
  int section = 0;
  int first = 0;  // its first problem, from 0 within the section
  int count = 0;
  int columns = 0;
  std::vector<double> columnWidths;  // at the sheet's size, the labels in them
  bool continued = false;            // the section began on an earlier sheet
  int Rows() const { return columns > 0 ? (count + columns - 1) / columns : 0; }
};

struct ReviewSheet {
  double scale = 0.0;  // of kClassicSize
  double size = 0.0;   // of every problem on the sheet, points
  std::vector<ReviewPart> parts;
  int Problems() const;
  int Rows() const;
  // From the top of one row of problems to the next: the height left over
  // shared as working space under every row of the sheet.
  double RowPitch(const ReviewGridRequest& request) const;
};

// The fewest sheets that keep each section whole where it fits on one, at
// the least size; then each sheet at the largest size that keeps every
// section's columns and the sheet's rows on it. A section keeps its
// format's across unless that does not fit even at the least size.
std::vector<ReviewSheet> PlanReviewSheets(const ReviewGridRequest& request);
