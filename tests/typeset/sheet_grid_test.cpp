// The grid of a modern worksheet: the plan from measured widths (equal
// shares of a split page, each column as wide as its own widest problem, the
// size stepped down before a column is dropped), and the grids of real
// formats measured in DejaVu Sans through cairo, the face the sheets are
// printed in.
#include "typeset/sheet_grid.h"

#include <gtest/gtest.h>

#include <numeric>
#include <regex>

#include "platform/printer/pdf_document.h"
#include "problems/job_problems.h"
#include "testkit/format_builder.h"
#include "testkit/measured_canvas.h"
#include "testkit/seeded_problems.h"
#include "typeset/modern_pages.h"

namespace {

// A page of the given size and problems all of one width, except those
// given wider.
GridRequest Request(int across, int down, int pages, double ems) {
  GridRequest r;
  r.bodyWidth = 540.0;
  r.bodyHeight = 642.0;
  r.across = across;
  r.down = down;
  r.cellEms.assign(static_cast<std::size_t>(across * down * pages), ems);
  r.rowEms = 1.915;
  r.labelWidth = 20.0;
  r.columnGap = 10.0;
  return r;
}

TEST(SheetPlan, ThePageStaysOnOneSheetAtTheLargestSizeThatHoldsIt) {
  // 3 across of 5 ems at 1.5: 3 * (20 + 89.7) + 20 = 349 wide; 10 rows of
  // 34.4 + 30 = 644 do not fit 642, at 1.45 they do (632).
  const SheetGrid g = PlanSheets(Request(3, 10, 1, 5.0));
  EXPECT_EQ(g.columns, 3);
  EXPECT_EQ(g.sheetCounts, std::vector<int>{30});
  EXPECT_DOUBLE_EQ(g.scale, 1.45);
  EXPECT_DOUBLE_EQ(g.size, 1.45 * kClassicSize);
  // 3 across of 3 rows: the largest size.
  EXPECT_DOUBLE_EQ(PlanSheets(Request(3, 3, 1, 5.0)).scale, kLargestScale);
}

TEST(SheetPlan, TheTypeStepsDownBeforeAColumnIsDropped) {
  // Four columns of 20 + e * size and three gaps within 540 points:
  // e = 7 does not fit at 1.35 (4 * 133.0 + 30 = 562) nor 1.3 (545.4); 1.25
  // gives 528.6) — the largest size that holds four across is 1.25.
  const SheetGrid g = PlanSheets(Request(4, 5, 1, 7.0));
  EXPECT_EQ(g.columns, 4);
  EXPECT_DOUBLE_EQ(g.scale, 1.25);
  // e = 9 does not fit four across even at 1.15 (4 * 143.8 + 30 = 605):
  // three columns at the largest size that holds them.
  const SheetGrid three = PlanSheets(Request(4, 5, 1, 9.0));
  EXPECT_EQ(three.columns, 3);
  EXPECT_EQ(three.sheetCounts, std::vector<int>{20});
  EXPECT_EQ(three.RowsOn(0), 7);
  EXPECT_GE(three.scale, kLeastScale);
}

TEST(SheetPlan, ASplitPageSharesItsProblemsEqually) {
  struct Case {
    int across, down;
    double ems;
    int columns;
    std::vector<int> shares;
  };
  const Case cases[] = {
      // 5 x 10 in 3 columns: 17 rows never fit; 2 sheets of 25 (9 rows) do.
      {5, 10, 9.0, 3, {25, 25}},
      // In 2 columns: 25 rows on a sheet never fit (13 rows at 1.15 are
      // 13 * 56.3 = 732 high), so three sheets: 17, 17 and 16.
      {5, 10, 13.0, 2, {17, 17, 16}},
      // 4 x 10 in 3 columns: 14 rows do not fit, 2 sheets of 20 (7 rows).
      {4, 10, 9.0, 3, {20, 20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.across) + " x " + std::to_string(c.down));
    const SheetGrid g = PlanSheets(Request(c.across, c.down, 2, c.ems));
    EXPECT_EQ(g.columns, c.columns);
    EXPECT_EQ(g.sheetCounts, c.shares);
    EXPECT_EQ(g.pages, 2);
    EXPECT_EQ(g.Sheets(), 2 * static_cast<int>(c.shares.size()));
  }
}

TEST(SheetPlan, EachColumnIsAsWideAsItsOwnWidestProblemOnAnyPage) {
  GridRequest r = Request(3, 3, 2, 4.0);
  // The widest problem of column 2 stands on the second page, row 3.
  r.cellEms[9 + 7] = 6.0;
  const SheetGrid g = PlanSheets(r);
  ASSERT_EQ(g.columns, 3);
  ASSERT_EQ(g.columnWidths.size(), 3u);
  EXPECT_DOUBLE_EQ(g.columnWidths[0], 20.0 + 4.0 * g.size);
  EXPECT_DOUBLE_EQ(g.columnWidths[1], 20.0 + 6.0 * g.size);
  EXPECT_DOUBLE_EQ(g.columnWidths[2], 20.0 + 4.0 * g.size);
}

TEST(SheetPlan, RowsShareTheHeightLeftOver) {
  const SheetGrid g = PlanSheets(Request(3, 4, 1, 5.0));
  const double row = 1.915 * g.size;
  EXPECT_DOUBLE_EQ(g.RowPitch(0, 642.0, row), 642.0 / 4);
  EXPECT_GE(g.RowPitch(0, 642.0, row) - row, kWorkingSpace);
}

TEST(SheetPlan, WhatDiffersFromTheFormatIsSaidInAFewWords) {
  SheetGrid kept = PlanSheets(Request(4, 5, 1, 5.0));
  EXPECT_EQ(GridChange(kept, 4), "");
  const SheetGrid split = PlanSheets(Request(5, 10, 1, 9.0));
  EXPECT_EQ(GridChange(split, 5), "5 across do not fit; printed 3 across, 2 sheets of 25");
  const SheetGrid thirds = PlanSheets(Request(5, 10, 1, 13.0));
  EXPECT_EQ(GridChange(thirds, 5), "5 across do not fit; printed 2 across, 3 sheets of 17 and 16");
  const SheetGrid fewer = PlanSheets(Request(4, 5, 1, 9.0));
  EXPECT_EQ(GridChange(fewer, 4), "4 across do not fit; printed 3 across");

  EXPECT_EQ(JobGridChange({"", "", ""}), "");
  EXPECT_EQ(JobGridChange({"4 across do not fit; printed 3 across"}),
            "4 across do not fit; printed 3 across");
  EXPECT_EQ(JobGridChange({"", "", "4 across do not fit; printed 3 across", "", "", "", "",
                           "4 across do not fit; printed 3 across",
                           "4 across do not fit; printed 2 across"}),
            "4 across do not fit; versions 3, 8: printed 3 across; version 9: printed 2 across");
  // Every version alike: said as for one.
  EXPECT_EQ(JobGridChange({"5 across do not fit; printed 4 across, 2 sheets of 25",
                           "5 across do not fit; printed 4 across, 2 sheets of 25"}),
            "5 across do not fit; printed 4 across, 2 sheets of 25");
  // Versions that change in different ways each say it whole.
  EXPECT_EQ(JobGridChange({"printed 5 across, 2 sheets of 25", "",
                           "5 across do not fit; printed 4 across, 2 sheets of 25"}),
            "version 1: printed 5 across, 2 sheets of 25; version 3: 5 across do not fit; "
            "printed 4 across, 2 sheets of 25");
}

// ---- Real formats, measured in the printed face ----

struct FormatCase {
  const char* type;
  std::int16_t digits;  // of all four numbers, their whole range
  bool mixed;           // both sides as mixed numbers
  bool missing;         // the missing-number form
  int across;
  int down;
  Paper paper;
  // Expected:
  int columns;
  int rows;  // on the first sheet of a page
  int sheetsPerPage;
  double leastScale;  // the size lies in [leastScale, mostScale]
  double mostScale;
};

const char* PaperName(Paper paper) { return paper == Paper::kA4 ? "A4" : "Letter"; }

WorksheetFormat FormatOf(const FormatCase& c) {
  return MakeFormat({.type = c.type,
                     .across = c.across,
                     .down = c.down,
                     .digits = {c.digits, c.digits, c.digits, c.digits}});
}

// Widths of DejaVu Sans in ems: digits 0.636, the signs + − × ÷ = 0.838.
// A plain one-digit problem is two fractions (a digit and 0.2 of bar) and two
// signs (0.4 of room each): 4.148 ems; its answer at most "1 17/72" or
// "40 1/2", 2.308 ems; its number, "20." bold at 9 points, and 3 points, 21
// points. Four across at 1.25 (14.95 points) take 4 * (21 + 96.5) + 30 =
// 500 points: within Letter's 540 and A4's 523. Five across do not fit even
// at 1.15 (5 * 109.8 + 40 = 589). A one-digit comparison is two fractions
// and its blank, 3.47 ems, five across at any size; its ten rows of 1.915
// ems and 30 points fit Letter's 642 points at 1.45, A4's 692 at 1.5. Where
// the widths depend on the draw (two digits, mixed numbers), the table holds
// the columns and sheets of this draw, the size between the least and the
// largest.
const FormatCase kFormats[] = {
    // type, digits, mixed, missing, across, down, paper -> columns, rows, sheets, scale
    {"Addition", 1, false, false, 3, 3, Paper::kLetter, 3, 3, 1, 1.5, 1.5},
    {"Addition", 1, false, false, 4, 5, Paper::kLetter, 4, 5, 1, 1.25, 1.5},
    {"Addition", 1, false, false, 4, 5, Paper::kA4, 4, 5, 1, 1.25, 1.5},
    {"Addition", 1, false, false, 4, 10, Paper::kA4, 4, 10, 1, 1.25, 1.5},
    {"Addition", 1, false, false, 5, 10, Paper::kLetter, 4, 7, 2, 1.15, 1.35},
    {"Addition", 1, false, false, 3, 10, Paper::kLetter, 3, 10, 1, 1.45, 1.45},
    {"Addition", 1, false, true, 4, 5, Paper::kA4, 4, 5, 1, 1.15, 1.5},
    {"Addition", 1, true, false, 5, 10, Paper::kLetter, 4, 7, 2, 1.15, 1.5},
    {"Addition", 2, false, false, 4, 5, Paper::kLetter, 3, 7, 1, 1.15, 1.5},
    {"Addition", 2, false, false, 5, 10, Paper::kA4, 3, 9, 2, 1.15, 1.5},
    {"Addition", 2, true, false, 5, 10, Paper::kLetter, 3, 9, 2, 1.15, 1.5},
    {"Subtraction", 1, false, false, 4, 10, Paper::kA4, 4, 10, 1, 1.25, 1.5},
    {"Multiplication", 1, false, false, 4, 10, Paper::kLetter, 4, 10, 1, 1.25, 1.5},
    {"Multiplication", 2, false, false, 4, 10, Paper::kLetter, 3, 7, 2, 1.15, 1.5},
    {"Division", 1, false, false, 4, 10, Paper::kA4, 4, 10, 1, 1.25, 1.5},
    {"Division", 2, true, false, 5, 10, Paper::kA4, 3, 9, 2, 1.15, 1.5},
    {"Comparison", 1, false, false, 5, 10, Paper::kLetter, 5, 10, 1, 1.45, 1.45},
    {"Comparison", 1, false, false, 5, 10, Paper::kA4, 5, 10, 1, 1.5, 1.5},
    {"Comparison", 2, false, false, 5, 10, Paper::kLetter, 5, 10, 1, 1.15, 1.5},
};

TEST(SheetGridMeasured, FormatsPrintTheColumnsRowsAndSheetsOfTheTable) {
  for (const FormatCase& c : kFormats) {
    RecordedCanvas canvas(c.paper);
    if (!MeasuresTheRealFace(canvas)) GTEST_SKIP() << kNoRealFace;
    SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.digits) + " digits" +
                 (c.mixed ? " mixed" : "") + (c.missing ? " missing" : "") + " " +
                 std::to_string(c.across) + "x" + std::to_string(c.down) + " " +
                 PaperName(c.paper));
    const WorksheetFormat format = FormatOf(c);
    const JobLook look{.missingNumber = c.missing, .mixedLeft = c.mixed, .mixedRight = c.mixed};
    const ProblemSet set = Draw(format, 2, 7);
    const SheetGrid g = WorksheetGrid(canvas, format, set, look);
    EXPECT_EQ(g.columns, c.columns);
    EXPECT_EQ(g.RowsOn(0), c.rows);
    EXPECT_EQ(g.SheetsPerPage(), c.sheetsPerPage);
    EXPECT_GE(g.scale, c.leastScale - 1e-9);
    EXPECT_LE(g.scale, c.mostScale + 1e-9);
    EXPECT_EQ(g.pages, 2);
    // The counts of a page's sheets differ by one at most.
    EXPECT_LE(g.sheetCounts.front() - g.sheetCounts.back(), 1);
    EXPECT_EQ(std::accumulate(g.sheetCounts.begin(), g.sheetCounts.end(), 0), c.across * c.down);
    // What is drawn is what was planned: every sheet, each at the planned size.
    EXPECT_EQ(TypesetWorksheets(canvas, format, set, look, "K7M2PX"), g.Sheets());
    ASSERT_EQ(static_cast<int>(canvas.Pages().size()), g.Sheets());
    // Each sheet scores its own problems: the counts of the plan, page by page.
    const std::regex score("Name _+  Date _+  Score _+ / ([0-9]+)");
    for (int sheet = 0; sheet < g.Sheets(); ++sheet) {
      int scored = 0;
      for (const CanvasStep& step : canvas.Pages()[static_cast<std::size_t>(sheet)]) {
        std::smatch m;
        if (std::regex_match(step.text, m, score)) scored = std::stoi(m[1]);
      }
      EXPECT_EQ(scored, g.sheetCounts[static_cast<std::size_t>(sheet % g.SheetsPerPage())])
          << "sheet " << sheet + 1;
    }
  }
}

// The promise for plain one-digit problems without mixed numbers: four
// across on both papers at 1.15 times the classic size or more, whatever
// the draw, for every type and every page count.
TEST(SheetGridMeasured, PlainOneDigitProblemsKeepFourAcrossOnLetterAndA4) {
  for (Paper paper : {Paper::kLetter, Paper::kA4}) {
    for (const char* type : {"Addition", "Subtraction", "Multiplication", "Division"}) {
      for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        RecordedCanvas canvas(paper);
        if (!MeasuresTheRealFace(canvas)) GTEST_SKIP() << kNoRealFace;
        const WorksheetFormat format = MakeFormat({.type = type, .across = 4, .down = 10});
        const SheetGrid g = WorksheetGrid(canvas, format, Draw(format, 5, seed), {});
        ASSERT_EQ(g.columns, 4) << type << " " << PaperName(paper) << " seed " << seed;
        ASSERT_EQ(g.SheetsPerPage(), 1) << type << " " << PaperName(paper) << " seed " << seed;
        ASSERT_GE(g.scale, kLeastScale);
      }
    }
  }
}

}  // namespace
