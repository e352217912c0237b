#include "errors/error_dialogs.h"
#include "formats/format_file.h"
#include "formats/format_screens.h"
#include "formats/format_view.h"
#include "generate/generate_problems.h"
#include "problems/problem_core.h"
#include "records/machine.h"
#include "screen/draw.h"
#include "screen/keys.h"
#include "screen/text.h"
#include "screen/text_screen.h"

namespace {

// The view stands over the recall menu and the recall list; clearing the
// print boxes cuts their bottom shadows, which are put back.
void CloseFormatViewPrintArea(Machine& m) {
  TextScreen& s = m.screen;
  ClearArea(s, 16, 3, 7, 74);
  ClearArea(s, 8, 4, 8, 27);
  s.SetColors(pc_color::kBlack, pc_color::kLightGrey);
  s.MoveCursor(8, 23);
  s.WriteText(Repeat(glyph::kFullBlock, 8));
  s.MoveCursor(16, 39);
  s.WriteText(Repeat(glyph::kFullBlock, 27));
}

}  // namespace

const PrintOrigin kFormatViewPrinting{50, DialogSet::kViewPrinting, CloseFormatViewPrintArea};

namespace {

// Reads the selected record; false when a step was abandoned or the record
// is gone (the entry then says so).
bool ReadSelected(Machine& m, SelectedFormat& selected, WorksheetFormat& format) {
  FormatRecord record;
  if (FindSelected(m, selected, record) != Selected::kFound) return false;
  format = record.format;
  return true;
}

}  // namespace

void ViewFormat(Machine& m, SelectedFormat& selected) {
  WorksheetFormat format;
  if (ReadSelected(m, selected, format)) {
    DrawBox(m.screen, 8, 5, 23, 11, pc_color::kBlue, pc_color::kCyan);
    m.screen.MoveCursor(25, 1, false);
    WriteAt(m.screen, 25, 1, pc_color::kCyan, pc_color::kBlue, Blanks(25));
    WriteAt(m.screen, 25, 26, pc_color::kLightGrey, pc_color::kRed, " F10 to print worksheets ");
    WriteAt(m.screen, 25, 51, pc_color::kCyan, pc_color::kBlue,
            Blanks(13) + "<Esc> to exit" + Blanks(4));

    for (const ViewText& placed : FormatViewTexts(format)) {
      WriteAt(m.screen, placed.row, placed.column, pc_color::kBlack, pc_color::kCyan, placed.text);
    }

    for (;;) {
      const std::string k = m.keyboard.ReadKey();
      // A record from a file written elsewhere may hold values that would
      // make no worksheet: generation refuses it on row 25, and the view
      // then closes as with Esc.
      if (k == key::kF10) {
        GenerateProblems(m, format, kFormatViewPrinting);
        if (FormatCanBeDrawn(format)) break;
      }
      if (k == key::kEsc || k == key::kF10) {
        ClearArea(m.screen, 8, 5, 14, 25);
        WriteAt(m.screen, 7, 10, pc_color::kBlack, pc_color::kLightGrey,
                Repeat(glyph::kFullBlock, 10));
        WriteAt(m.screen, 8, 23, pc_color::kBlack, pc_color::kLightGrey,
                Repeat(glyph::kFullBlock, 13));
        break;
      }
    }
  }
  m.AbortFlag = AbortState::kNone;
}
