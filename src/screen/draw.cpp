/*
 * Shared drawing for the text screen: framed boxes with shadows, cleared areas and the row-25
 * footer lines, each made by moving the cursor, setting colours and writing runs of blanks or
 * glyphs. DrawBox works in layers, and each later layer overwrites cells of the earlier ones, so
 * the order of its steps decides what shows. The footer routines all write a full 80-column line,
 * so whatever a previous footer left is covered.
 */
#include "screen/draw.h"

#include <string>

#include "screen/text.h"
#include "screen/text_screen.h"

namespace {
// One glyph at a fixed cell, used for frame edges, corners and shadow blocks so each lands in its
// own column wherever the cursor was.
void WriteGlyph(TextScreen& screen, int row, int column, char c) {
  screen.MoveCursor(row, column);
  screen.WriteText(std::string(1, c), true);
}
}  // namespace

// Layers in order: body, side frames, shadow column pair, top and bottom frames, shadow row,
// corners. Example: top 5, left 10, width 20, height 6 fills rows 5..11, columns 10..29; the
// shadow takes columns 30 and 31 on rows 6..12 and columns 12..31 on row 12.
void DrawBox(TextScreen& screen, int top, int left, int width, int height, int frameColor,
             int boxColor) {
  screen.SetColors(pc_color::kLightGrey, boxColor);
  for (int row = top; row <= top + height; ++row) {
    screen.MoveCursor(row, left);
    screen.WriteText(Blanks(width));
  }
  screen.SetColors(frameColor, boxColor);
  // The side frames skip the top and bottom rows, which get horizontal runs and corners
  // afterwards.
  for (int row = top + 1; row <= top + height - 1; ++row) {
    WriteGlyph(screen, row, left, glyph::kBoxVertical);
    WriteGlyph(screen, row, left + width - 1, glyph::kBoxVertical);
  }
  screen.SetColors(pc_color::kBlack, pc_color::kLightGrey);
  for (int row = top + 1; row <= top + height + 1; ++row) {
    WriteGlyph(screen, row, left + width, glyph::kFullBlock);
    WriteGlyph(screen, row, left + width + 1, glyph::kFullBlock);
  }
  screen.SetColors(frameColor, boxColor);
  screen.MoveCursor(top, left + 1);
  // width-1 glyphs from left+1 reach column left+width-1, the right corner's cell, which the
  // corner writes below then take over.
  screen.WriteText(Repeat(glyph::kBoxHorizontal, width - 1), true);
  screen.MoveCursor(top + height, left + 1);
  screen.WriteText(Repeat(glyph::kBoxHorizontal, width - 1), true);
  screen.SetColors(pc_color::kBlack, pc_color::kLightGrey);
  screen.MoveCursor(top + height + 1, left + 2);
  screen.WriteText(Repeat(glyph::kFullBlock, width), true);
  screen.SetColors(frameColor, boxColor);
  // Corners come last so they replace the ends of the horizontal runs.
  WriteGlyph(screen, top + height, left, glyph::kBoxUpRight);
  WriteGlyph(screen, top, left, glyph::kBoxDownRight);
  WriteGlyph(screen, top, left + width - 1, glyph::kBoxDownLeft);
  WriteGlyph(screen, top + height, left + width - 1, glyph::kBoxUpLeft);
}

// extraRows counts rows after top, so 0 clears a single row.
void ClearArea(TextScreen& screen, int top, int left, int extraRows, int width) {
  for (int row = top; row <= top + extraRows; ++row) {
    WriteAt(screen, row, left, pc_color::kBlack, pc_color::kLightGrey, Blanks(width));
  }
}

void DrawFooterHint(TextScreen& screen) {
  std::string hint = "   Arrow keys <";
  hint += glyph::kArrowRight;
  hint += ' ';
  hint += glyph::kArrowUp;
  hint += ' ';
  hint += glyph::kArrowDown;
  // With each arrow one character, the pieces add up to 80 characters, exactly row 25.
  hint += "> to move   " + Blanks(5) + " <Enter> to select" + Blanks(5) + "    <Esc> to exit   ";
  WriteAt(screen, 25, 1, pc_color::kCyan, pc_color::kBlue, hint);
}

void BlankFooter(TextScreen& screen) {
  WriteAt(screen, 25, 1, pc_color::kCyan, pc_color::kBlue, Blanks(78));
  // Columns 1..78 are blanked by WriteAt and column 80 by this single write; column 79 is not
  // written.
  screen.MoveCursor(25, 80);
  screen.WriteText(" ");
}

void FooterLine(TextScreen& screen, int foreground, int background, std::string_view text) {
  WriteAt(screen, 25, 1, foreground, background, Blanks(TextScreen::kColumns));
  if (text.empty()) return;
  screen.MoveCursor(25, 1);
  screen.WriteText(text);
}

void DrawEscHint(TextScreen& screen) {
  // 33 blanks, 14 characters of text and 33 blanks make 80 columns.
  WriteAt(screen, 25, 1, pc_color::kCyan, pc_color::kBlue,
          Blanks(33) + "<Esc> to exit " + Blanks(33));
}

void DrawPrinterWaitLine(TextScreen& screen) {
  // 30 + 19 + 31 = 80 columns.
  WriteAt(screen, 25, 1, pc_color::kBlue, pc_color::kCyan,
          Blanks(30) + "waiting for printer" + Blanks(31));
}
