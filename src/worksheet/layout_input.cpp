/*
 * Asks a worksheet's problems across, then down, drawing a miniature page beside the questions
 * that shows first a horizontal arrow, then a vertical one, then one sign per problem with the
 * total. AskCount repeats each question until AcceptedCount takes the typed number within the
 * format's limits. ColumnsFor and RowsFor turn the counts into spacing for LayoutPreview. Esc
 * starts the whole layout again from a fresh box; Enter keeps it.
 */
#include "worksheet/layout_input.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "problems/format_rules.h"
#include "problems/problem_signs.h"
#include "records/machine.h"
#include "records/problem_type.h"
#include "screen/draw.h"
#include "screen/keys.h"
#include "screen/line_entry.h"
#include "screen/number_text.h"
#include "screen/text.h"
#include "screen/text_screen.h"

namespace {
// Asks one count at row 23, column 17 until the layout's rules accept it.
std::int16_t AskCount(Machine& m, const std::string& question, CountLimits limits) {
  TextScreen& screen = m.screen;
  for (;;) {
    screen.SetColors(pc_color::kBlack, pc_color::kLightGrey);
    screen.MoveCursor(23, 17);
    screen.WriteText(question + "(" + NumberItem(limits.low) + "to" + NumberItem(limits.high) +
                     ")");
    // What an earlier, longer entry left behind goes before the entry is
    // taken again.
    const int column = screen.CursorColumn();
    // Blanks to the end of row 23 from the answer's column.
    screen.WriteText(Blanks(TextScreen::kColumns - column));
    screen.MoveCursor(23, column);
    if (const auto count = AcceptedCount(InputNumber(m, " ", false), limits)) return *count;
  }
}

struct PreviewColumns {
  std::int16_t indent, gap;
};
struct PreviewRows {
  std::int16_t topOffset, step, extra;
};

PreviewColumns ColumnsFor(std::int16_t acrossCount) {
  // Fewer across get a wider indent and gap so the signs still spread over the page.
  if (acrossCount == 3) return {5, 6};
  if (acrossCount == 4) return {3, 5};
  return {2, 4};
}

// topOffset moves the first line down, step is the distance between lines, and extra lengthens the
// range stepped through.
PreviewRows RowsFor(std::int16_t downCount) {
  switch (downCount) {
    case 10: return {2, 1, 0};
    case 9:
    case 8: return {3, 1, 0};
    case 7: return {1, 2, 0};
    case 6: return {2, 2, 0};
    case 5: return {3, 2, 0};
    case 4: return {3, 3, 2};
    default: return {3, 4, 3};
  }
}

// The signs of the miniature page, one per problem, in blue on cyan.
void LayoutPreview(Machine& m, std::int16_t acrossCount, std::int16_t downCount,
                   const std::string& sign, std::int16_t indent, std::int16_t gap,
                   std::int16_t topOffset, std::int16_t extra, std::int16_t step) {
  TextScreen& screen = m.screen;
  screen.SetColors(pc_color::kBlue, pc_color::kCyan);
  // Eight to ten lines fill the page; fewer are spread out, with room between.
  const int limit = downCount >= 8 ? downCount : 2 * downCount + extra;
  for (int e = 1; e <= limit; e += step) {
    screen.MoveCursor(topOffset + 4 + e, 50);
    std::string line = Blanks(indent);
    for (int j = 1; j <= acrossCount; ++j) {
      if (j > 1) line += Blanks(gap);
      line += sign;
    }
    screen.WriteText(line, true);
  }
}
}  // namespace

void LayoutInput(Machine& m, WorksheetFormat& format) {
  TextScreen& screen = m.screen;
  for (;;) {
    ClearArea(screen, 21, 1, 3, 80);
    DrawBox(screen, 4, 49, 27, 15, pc_color::kBlue, pc_color::kCyan);
    screen.SetColors(pc_color::kBlue, pc_color::kCyan);
    screen.MoveCursor(5, 51);
    screen.WriteText("--                ----");
    screen.SetColors(pc_color::kBlack, pc_color::kCyan);
    screen.MoveCursor(10, 52);
    // The horizontal arrow stands for the across count while it is asked.
    screen.WriteText(glyph::kArrowLeft + Repeat(glyph::kMiddleDot, 19) + glyph::kArrowRight);

    format.acrossCount = AskCount(m, "Input number of problems across page ", kAcrossLimits);

    ClearArea(screen, 21, 1, 3, 80);
    screen.SetColors(pc_color::kBlack, pc_color::kCyan);
    screen.MoveCursor(10, 52);
    // The across arrow is wiped and a vertical arrow from row 7 to 17 stands for the down count;
    // the down arrow overwrites the last middle dot at row 17.
    screen.WriteText(Blanks(21));
    screen.MoveCursor(7, 62);
    screen.WriteText(std::string(1, glyph::kArrowUp));
    for (int row = 8; row <= 17; ++row) {
      screen.MoveCursor(row, 62);
      screen.WriteText(std::string(1, glyph::kMiddleDot));
    }
    screen.MoveCursor(17, 62);
    screen.WriteText(std::string(1, glyph::kArrowDown));

    format.downCount = AskCount(m, "Input number of problems down page ", kDownLimits);

    ClearArea(screen, 21, 1, 3, 80);
    screen.SetColors(pc_color::kBlue, pc_color::kCyan);
    // The vertical arrow is blanked before the signs are drawn into the same box.
    for (int row = 7; row <= 17; ++row) {
      screen.MoveCursor(row, 62);
      screen.WriteText(" ");
    }
    const PreviewColumns columns = ColumnsFor(format.acrossCount);
    const PreviewRows rows = RowsFor(format.downCount);
    LayoutPreview(m, format.acrossCount, format.downCount, PreviewSign(TypeOf(format)),
                  columns.indent, columns.gap, rows.topOffset, rows.extra, rows.step);

    screen.SetColors(pc_color::kBlue, pc_color::kCyan);
    screen.MoveCursor(19, 60);
    // The total number of problems a page holds, under the miniature.
    screen.WriteText("(" + NumberItem(format.acrossCount * format.downCount) + ")");

    ClearArea(screen, 21, 1, 3, 80);
    screen.SetColors(pc_color::kBlack, pc_color::kLightGrey);
    screen.MoveCursor(22, 31, false);
    screen.WriteText("<Enter> to continue");
    screen.MoveCursor(23, 30);
    screen.WriteText("<Esc> to change layout");
    std::string k;
    do {
      // Only Enter and Esc are taken; every other key is ignored.
      k = m.keyboard.ReadKey();
    } while (k != key::kEnter && k != key::kEsc);
    // Esc goes round again, asking both counts anew; the format keeps the counts last entered
    // until they are replaced.
    if (k == key::kEnter) break;
  }
  ClearArea(screen, 21, 1, 3, 80);
}
