/*
 * Places the sections of one review version onto sheets: each section's problems go into up to its
 * format's across columns, are packed onto sheets at the least type size, and then each sheet is
 * set at the largest scale that still holds what was packed. The helpers take the type size as an
 * argument, so the same width and height tests serve both passes. A section taller than the space
 * left is split into continued parts over several sheets.
 */
#include "typeset/review_grid.h"

#include <algorithm>
#include <cstddef>

#include "typeset/sheet_grid.h"

namespace {

// Tolerance so sums of doubles that land exactly on the body width or height still count as
// fitting.
constexpr double kSlack = 1e-6;

// Cell i falls in column i % columns, and each column is as wide as its widest cell plus the label
// width; e.g. cellEms {2,3,1,4} at size 10 in 2 columns give 20 and 40 before the label.
std::vector<double> ColumnWidths(const ReviewGridRequest& r, const ReviewSectionRequest& s,
                                 int columns, double size) {
  std::vector<double> widest(static_cast<std::size_t>(columns), 0.0);
  for (std::size_t i = 0; i < s.cellEms.size(); ++i) {
    double& w = widest[i % static_cast<std::size_t>(columns)];
    w = std::max(w, s.cellEms[i] * size);
  }
  for (double& w : widest) w += r.labelWidth;
  return widest;
}

bool WidthsFit(const ReviewGridRequest& r, const std::vector<double>& widths) {
  double total = r.columnGap * static_cast<double>(widths.size() - 1);
  for (double w : widths) total += w;
  return total <= r.bodyWidth + kSlack;
}

// The most columns up to the format's across that fit at the size; one
// column always stands, however wide.
int ColumnsAt(const ReviewGridRequest& r, const ReviewSectionRequest& s, double size) {
  // Never more columns than problems, so a 5-across format with 3 problems starts trying at 3.
  const int most = std::max(1, std::min(s.across, static_cast<int>(s.cellEms.size())));
  for (int columns = most; columns > 1; --columns) {
    if (WidthsFit(r, ColumnWidths(r, s, columns, size))) return columns;
  }
  return 1;
}

double RowHeight(const ReviewSectionRequest& s, double size) {
  return s.rowEms * size + kWorkingSpace;
}

double PartHeight(const ReviewGridRequest& r, const ReviewPart& part, double size) {
  return r.headingHeight +
         part.Rows() * RowHeight(r.sections[static_cast<std::size_t>(part.section)], size);
}

double SheetHeight(const ReviewGridRequest& r, const ReviewSheet& sheet, double size) {
  double height = 0.0;
  for (const ReviewPart& part : sheet.parts) height += PartHeight(r, part, size);
  return height;
}

bool SheetFitsAt(const ReviewGridRequest& r, const ReviewSheet& sheet, double size) {
  for (const ReviewPart& part : sheet.parts) {
    const ReviewSectionRequest& s = r.sections[static_cast<std::size_t>(part.section)];
    if (part.columns > 1 && !WidthsFit(r, ColumnWidths(r, s, part.columns, size))) return false;
  }
  return SheetHeight(r, sheet, size) <= r.bodyHeight + kSlack;
}

}  // namespace

int ReviewSheet::Problems() const {
  int problems = 0;
  for (const ReviewPart& part : parts) problems += part.count;
  return problems;
}

int ReviewSheet::Rows() const {
  int rows = 0;
  for (const ReviewPart& part : parts) rows += part.Rows();
  return rows;
}

// Shares the body height left after one heading per part evenly over all rows, but never below the
// tallest row any part needs at this sheet's size; e.g. body 700, two headings of 20 and 11 rows
// give 60. With no rows it returns that tallest row.
double ReviewSheet::RowPitch(const ReviewGridRequest& r) const {
  double rowsHeight = r.bodyHeight;
  double tightest = 0.0;
  for (const ReviewPart& part : parts) {
    rowsHeight -= r.headingHeight;
    tightest =
        std::max(tightest, RowHeight(r.sections[static_cast<std::size_t>(part.section)], size));
  }
  const int rows = Rows();
  if (rows <= 0) return tightest;
  return std::max(tightest, rowsHeight / rows);
}

std::vector<ReviewSheet> PlanReviewSheets(const ReviewGridRequest& r) {
  const double least = kLeastScale * kClassicSize;
  std::vector<ReviewSheet> sheets;
  double used = 0.0;
  auto newSheet = [&] {
    sheets.emplace_back();
    used = 0.0;
  };
  for (std::size_t k = 0; k < r.sections.size(); ++k) {
    const ReviewSectionRequest& s = r.sections[k];
    const int count = static_cast<int>(s.cellEms.size());
    // Empty sections take no space and get no heading.
    if (count == 0) continue;
    ReviewPart whole;
    whole.section = static_cast<int>(k);
    whole.count = count;
    whole.columns = ColumnsAt(r, s, least);
    const double height = PartHeight(r, whole, least);
    // A section that doesn't fit the rest of the current sheet starts a new sheet, unless the
    // current one is still empty.
    if (sheets.empty() || used + height > r.bodyHeight + kSlack) {
      if (!sheets.empty() && !sheets.back().parts.empty()) newSheet();
      if (sheets.empty()) newSheet();
    }
    if (used + height <= r.bodyHeight + kSlack) {
      sheets.back().parts.push_back(whole);
      used += height;
      continue;
    }
    // Taller than a sheet: as many rows as fit on each sheet in turn, one
    // row at least.
    const double row = RowHeight(s, least);
    ReviewPart part = whole;
    while (part.first < count) {
      // Rows that fit under a heading in the space left, at least one so the loop always advances.
      const int rows =
          std::max(1, static_cast<int>((r.bodyHeight - used - r.headingHeight + kSlack) / row));
      // A part holds whole rows of the planned columns, e.g. 7 rows of 3 across take up to 21
      // problems.
      part.count = std::min(count - part.first, rows * part.columns);
      sheets.back().parts.push_back(part);
      used += PartHeight(r, part, least);
      part.first += part.count;
      part.continued = true;
      if (part.first < count) newSheet();
    }
  }
  // Each sheet at the largest size that keeps what the least size planned.
  for (ReviewSheet& sheet : sheets) {
    sheet.scale = kLeastScale;
    for (int step = 0;; ++step) {
      // Scales are tried from the largest down in steps of 0.05; the first at which the sheet
      // still fits wins.
      const double scale = kLargestScale - 0.05 * step;
      // The 1e-9 lets the least scale itself be tried despite rounding in the steps; if none fits,
      // the least scale stays.
      if (scale < kLeastScale - 1e-9) break;
      if (SheetFitsAt(r, sheet, scale * kClassicSize)) {
        sheet.scale = scale;
        break;
      }
    }
    sheet.size = sheet.scale * kClassicSize;
    for (ReviewPart& part : sheet.parts) {
      // Column counts stay as planned at the least size; only their widths are remeasured at the
      // chosen size.
      part.columnWidths = ColumnWidths(r, r.sections[static_cast<std::size_t>(part.section)],
                                       part.columns, sheet.size);
    }
  }
  return sheets;
}
