// The plan of a review's sheets, on widths and heights given here: whole
// sections per sheet, the fewest sheets, a section split only when taller
// than a sheet, across kept where it fits, one size per sheet.
#include "typeset/review_grid.h"

#include <gtest/gtest.h>

#include "typeset/sheet_grid.h"

namespace {

// Letter paper less the margins and the header, as the modern pages have it.
ReviewGridRequest Letter(const std::vector<ReviewSectionRequest>& sections) {
  ReviewGridRequest r;
  r.bodyWidth = 540.0;
  r.bodyHeight = 642.0;
  r.headingHeight = 30.0;
  r.labelWidth = 14.0;
  r.columnGap = 10.0;
  r.sections = sections;
  return r;
}

ReviewSectionRequest Section(int across, int count, double ems = 4.0) {
  return {across, std::vector<double>(static_cast<std::size_t>(count), ems), 1.9};
}

// Which sections (with "+" for a continued part) each sheet holds.
std::vector<std::string> Layout(const std::vector<ReviewSheet>& sheets) {
  std::vector<std::string> out;
  for (const ReviewSheet& sheet : sheets) {
    std::string line;
    for (const ReviewPart& part : sheet.parts) {
      line += (line.empty() ? "" : " ") + std::string(part.continued ? "+" : "") +
              std::to_string(part.section) + ":" + std::to_string(part.count) + "x" +
              std::to_string(part.columns);
    }
    out.push_back(line);
  }
  return out;
}

TEST(ReviewGrid, SheetsHoldWholeSectionsAndSplitOnlyWhatNoSheetHolds) {
  struct Case {
    const char* what;
    std::vector<ReviewSectionRequest> sections;
    std::vector<std::string> sheets;
  };
  const Case cases[] = {
      {"four small sections share a sheet",
       {Section(4, 5), Section(3, 5), Section(5, 5), Section(5, 5)},
       {"0:5x4 1:5x3 2:5x5 3:5x5"}},
      {"the next section that does not fit starts a sheet",
       {Section(4, 20), Section(4, 20), Section(4, 20)},
       {"0:20x4 1:20x4", "2:20x4"}},
      {"a section taller than a sheet goes on over the next",
       {Section(3, 40), Section(4, 4)},
       {"0:30x3", "+0:10x3 1:4x4"}},
      {"fewer problems than across: as many columns as problems",
       {Section(5, 2), Section(3, 1)},
       {"0:2x2 1:1x1"}},
      {"problems too wide for the across: fewer columns",
       {Section(5, 10, 14.0), Section(3, 3)},
       {"0:10x2 1:3x3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ReviewGridRequest request = Letter(c.sections);
    const std::vector<ReviewSheet> sheets = PlanReviewSheets(request);
    EXPECT_EQ(Layout(sheets), c.sheets);
    for (const ReviewSheet& sheet : sheets) {
      EXPECT_GE(sheet.scale, kLeastScale - 1e-9);
      EXPECT_LE(sheet.scale, kLargestScale + 1e-9);
      EXPECT_DOUBLE_EQ(sheet.size, sheet.scale * kClassicSize);
      // What the sheet holds fits on it at its size.
      double height = 0.0;
      for (const ReviewPart& part : sheet.parts) {
        height += request.headingHeight + part.Rows() * (1.9 * sheet.size + kWorkingSpace);
        double width = request.columnGap * (part.columns - 1);
        for (double w : part.columnWidths) width += w;
        if (part.columns > 1) {
          EXPECT_LE(width, request.bodyWidth + 1e-6);
        }
      }
      EXPECT_LE(height, request.bodyHeight + 1e-6);
      EXPECT_GE(sheet.RowPitch(request), 1.9 * sheet.size + kWorkingSpace - 1e-9);
    }
  }
}

TEST(ReviewGrid, ASheetWithRoomTakesTheLargestType) {
  const std::vector<ReviewSheet> roomy = PlanReviewSheets(Letter({Section(4, 4), Section(4, 4)}));
  ASSERT_EQ(roomy.size(), 1u);
  EXPECT_DOUBLE_EQ(roomy[0].scale, kLargestScale);
  // Full sheets step down, each on its own.
  const std::vector<ReviewSheet> full =
      PlanReviewSheets(Letter({Section(3, 24), Section(3, 6), Section(3, 3)}));
  ASSERT_EQ(full.size(), 2u);
  EXPECT_LT(full[0].scale, kLargestScale);
  EXPECT_DOUBLE_EQ(full[1].scale, kLargestScale);
}

}  // namespace
