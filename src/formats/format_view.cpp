/*
 * Lays out the view box of one format as placed texts and renders them as plain lines.
 * FormatViewTexts shortens each fraction's bar and indents it more when both of that fraction's
 * digit counts are 1. FormatViewLines paints those texts in order onto a blank grid the size of
 * the box and clips them at its right edge.
 */
#include "formats/format_view.h"

#include <cstddef>

#include "problems/problem_signs.h"
#include "records/problem_type.h"
#include "screen/number_text.h"
#include "screen/text.h"

namespace {

// Range texts of a record written elsewhere may be of any length; the box
// has room for those this program writes.
std::string Fit(const std::string& text, std::size_t room) { return text.substr(0, room); }

}  // namespace

std::vector<ViewText> FormatViewTexts(const WorksheetFormat& format) {
  // Indices 1 and 3 belong to the left fraction, because ranges 1 and 3 sit above and below its
  // bar; indices 2 and 4 belong to the right fraction.
  const bool shortFirst = format.digits[1] == 1 && format.digits[3] == 1;
  const bool shortSecond = format.digits[2] == 1 && format.digits[4] == 1;
  const std::string firstBar = shortFirst ? "-----" : "-------";
  const std::string secondBar = shortSecond ? "-----" : "-------";
  // Either way the sign lands 10 columns into row 16: 2 blanks, 5 dashes and 3 blanks, or 1 blank,
  // 7 dashes and 2 blanks.
  const int a = shortFirst ? 2 : 1;
  const int c = shortFirst ? 3 : 2;
  const int b = shortSecond ? 2 : 1;
  int d = shortSecond ? 3 : 2;
  const ProblemType type = TypeOf(format);
  const std::string sign = PictureSign(type);
  // For a comparison the right bar starts one column earlier than for the other types.
  if (type == ProblemType::kComparison) d -= 1;
  auto range = [&](std::size_t k) {
    return Fit(format.ranges[k].min, 3) + " - " + Fit(format.ranges[k].max, 3);
  };
  return {
      {9, 7, Fit(format.problemType, 20)},
      {11, 7, "Problems horiz: " + NumberItem(format.acrossCount)},
      {12, 7, "Problems vert:  " + NumberItem(format.downCount)},
      {15, 6, Blanks(a) + range(1)},
      {15, 16, Blanks(b + 2) + range(2)},
      {16, 6, Blanks(a) + firstBar + Blanks(c) + sign + Blanks(d) + secondBar},
      {17, 6, Blanks(a) + range(3)},
      {17, 16, Blanks(b + 2) + range(4)},
  };
}

std::vector<std::string> FormatViewLines(const WorksheetFormat& format) {
  constexpr int kWidth = kViewBoxRight - kViewBoxLeft + 1;
  // The grid is 21 columns wide and has 9 rows, one for each of box rows 9 to 17.
  std::vector<std::string> lines(kViewBoxBottom - kViewBoxTop + 1, std::string(kWidth, ' '));
  for (const ViewText& placed : FormatViewTexts(format)) {
    std::string& line = lines[static_cast<std::size_t>(placed.row - kViewBoxTop)];
    // What runs past the right edge lies on the frame and beyond, not in
    // the box.
    const int first = placed.column - kViewBoxLeft;
    for (std::size_t k = 0; k < placed.text.size(); ++k) {
      const std::size_t at = static_cast<std::size_t>(first) + k;
      // Cells past the 21st column are dropped, and a later text overwrites any cells it shares
      // with an earlier one.
      if (at < line.size()) line[at] = placed.text[k];
    }
  }
  // On an all-blank row find_last_not_of returns npos, and npos + 1 wraps to 0, which empties the
  // row.
  for (std::string& line : lines) line.erase(line.find_last_not_of(' ') + 1);
  return lines;
}
