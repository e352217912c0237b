#include "errors/error_dialogs.h"
#include "formats/format_file.h"
#include "formats/format_screens.h"
#include "generate/generate_problems.h"
#include "problems/problem_core.h"
#include "problems/problem_signs.h"
#include "records/machine.h"
#include "records/problem_type.h"
#include "screen/draw.h"
#include "screen/keys.h"
#include "screen/number_text.h"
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

// Range texts of a record written elsewhere may be of any length; the box
// has room for those this program writes.
std::string Fit(const std::string& text, std::size_t room) { return text.substr(0, room); }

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

    const bool shortFirst = format.digits[1] == 1 && format.digits[3] == 1;
    const bool shortSecond = format.digits[2] == 1 && format.digits[4] == 1;
    const std::string firstBar = shortFirst ? "-----" : "-------";
    const std::string secondBar = shortSecond ? "-----" : "-------";
    const int a = shortFirst ? 2 : 1;
    const int c = shortFirst ? 3 : 2;
    const int b = shortSecond ? 2 : 1;
    int d = shortSecond ? 3 : 2;
    const ProblemType type = TypeOf(format);
    const std::string sign = PictureSign(type);
    if (type == ProblemType::kComparison) d -= 1;
    auto range = [&](std::size_t k) {
      return Fit(format.ranges[k].min, 3) + " - " + Fit(format.ranges[k].max, 3);
    };
    WriteAt(m.screen, 9, 7, pc_color::kBlack, pc_color::kCyan, Fit(format.problemType, 20));
    WriteAt(m.screen, 11, 7, pc_color::kBlack, pc_color::kCyan,
            "Problems horiz: " + NumberItem(format.acrossCount));
    WriteAt(m.screen, 12, 7, pc_color::kBlack, pc_color::kCyan,
            "Problems vert:  " + NumberItem(format.downCount));
    WriteAt(m.screen, 15, 6, pc_color::kBlack, pc_color::kCyan, Blanks(a) + range(1));
    WriteAt(m.screen, 15, 16, pc_color::kBlack, pc_color::kCyan, Blanks(b + 2) + range(2));
    WriteAt(m.screen, 16, 6, pc_color::kBlack, pc_color::kCyan,
            Blanks(a) + firstBar + Blanks(c) + sign + Blanks(d) + secondBar);
    WriteAt(m.screen, 17, 6, pc_color::kBlack, pc_color::kCyan, Blanks(a) + range(3));
    WriteAt(m.screen, 17, 16, pc_color::kBlack, pc_color::kCyan, Blanks(b + 2) + range(4));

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
