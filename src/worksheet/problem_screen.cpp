/*
 * Runs the screen where a new worksheet format is built. It first asks how many digits each of the
 * four numbers of a two-fraction problem has, while drawing a miniature of the problem, and lets
 * the user confirm or redo those answers. It then hands the same WorksheetFormat to RangeEditor
 * and LayoutInput, in that order. Afterwards an action line offers F10 to save the format, which
 * can be repeated, Enter to generate and print problems, or Esc to leave; Enter and Esc both end
 * the screen. The format is a local, so anything not saved or printed is dropped on return.
 */
#include "worksheet/problem_screen.h"

#include <array>
#include <cstdint>
#include <string>

#include "formats/save_format.h"
#include "generate/generate_problems.h"
#include "problems/format_rules.h"
#include "problems/problem_signs.h"
#include "records/machine.h"
#include "records/problem_type.h"
#include "records/worksheet_format.h"
#include "screen/draw.h"
#include "screen/keys.h"
#include "screen/text.h"
#include "screen/text_screen.h"
#include "worksheet/layout_input.h"
#include "worksheet/range_editor.h"

namespace {
// Clears rows 16 to 23, columns 3 to 27, in the same row, column, rows, columns order as the
// full-width ClearArea(…, 21, 1, 3, 80) calls. It is handed to the printing code as its way to
// close what it drew.
void CloseCreateFlowPrintArea(Machine& m) { ClearArea(m.screen, 16, 3, 8, 25); }
}  // namespace

// Bundles column 3, the worksheet dialogs and the close hook above; ProblemScreen passes it to
// GenerateProblems.
const PrintOrigin kCreateFlowPrinting{3, DialogSet::kWorksheet, CloseCreateFlowPrintArea};

namespace {
// The problem as the user sees it while choosing digits: placeholders by
// number 1 to 4 ("dd", or " d" for one digit) and a bar per fraction.
struct Picture {
  // Index 0 is unused so that indices match the number labels 1 to 4. Every number shows "dd"
  // until its digits are chosen.
  std::array<std::string, 5> placeholders{"", "dd", "dd", "dd", "dd"};
  // A bar shrinks to " -" only when both its numerator and its denominator are one digit, so it
  // stays as wide as the digits above and below it.
  std::string firstBar = "--";
  std::string secondBar = "--";
};

void DrawPicture(TextScreen& screen, const Picture& picture, const std::string& operatorText) {
  // The two-character "<>" pushes the second fraction one column right.
  const std::string gap = operatorText.size() > 1 ? "    " : "   ";
  WriteAt(screen, 6, 31, pc_color::kBlue, pc_color::kCyan,
          picture.placeholders[1] + gap + picture.placeholders[2]);
  screen.MoveCursor(7, 31);
  screen.WriteText(picture.firstBar + " " + operatorText + " " + picture.secondBar);
  screen.MoveCursor(8, 31);
  screen.WriteText(picture.placeholders[3] + gap + picture.placeholders[4]);
}

void PutArrow(TextScreen& screen, int row, int column, char arrow) {
  WriteAt(screen, row, column, pc_color::kBlue, pc_color::kCyan, std::string(1, arrow));
}

void Blank(TextScreen& screen, int row, int firstColumn, int lastColumn) {
  WriteAt(screen, row, firstColumn, pc_color::kBlue, pc_color::kCyan,
          Blanks(lastColumn - firstColumn + 1));
}

// Waits only for 1 or 2; any other key is ignored and the loop keeps waiting. Rows 21 to 23 are
// cleared first, so the prompt replaces whatever the previous question left there.
std::int16_t AskDigits(Machine& m) {
  ClearArea(m.screen, 21, 1, 3, 80);
  WriteAt(m.screen, 22, 15, pc_color::kBlack, pc_color::kLightGrey,
          "Select number of digits for indicated number: 1 or 2 ");
  for (;;) {
    const std::string k = m.keyboard.WaitKey();
    if (k == "1") return 1;
    if (k == "2") return 2;
  }
}

// A single digit is right-aligned in the two-character field.
std::string PlaceholderFor(std::int16_t digits) { return digits == 1 ? " d" : "dd"; }

// Steps through the four digit questions with the arrow on the number asked.
void ChooseDigits(Machine& m, WorksheetFormat& format, const std::string& operatorText) {
  TextScreen& screen = m.screen;
  auto& digits = format.digits;
  Picture picture;
  // The box frames the picture, and the arrow above number 1 marks the first question.
  DrawBox(screen, 4, 26, 17, 6, pc_color::kBlue, pc_color::kCyan);
  DrawPicture(screen, picture, operatorText);
  PutArrow(screen, 5, 32, glyph::kArrowDown);

  digits[1] = AskDigits(m);
  picture.placeholders[1] = PlaceholderFor(digits[1]);
  DrawPicture(screen, picture, operatorText);
  // Blank erases the previous arrow before the next one is drawn. Arrows go on row 5 above the
  // numerators and on row 9 below the denominators.
  Blank(screen, 5, 31, 36);
  PutArrow(screen, 5, 37, glyph::kArrowDown);

  digits[2] = AskDigits(m);
  picture.placeholders[2] = PlaceholderFor(digits[2]);
  DrawPicture(screen, picture, operatorText);
  Blank(screen, 5, 31, 37);
  // Number 3 is the first denominator, so its arrow points up from row 9 under column 32.
  PutArrow(screen, 9, 32, glyph::kArrowUp);

  digits[3] = AskDigits(m);
  picture.placeholders[3] = PlaceholderFor(digits[3]);
  // With digits[1] = 1 and digits[3] = 1 the bar becomes " -"; if either member has two digits,
  // the bar stays "--".
  picture.firstBar = digits[1] == 1 && digits[3] == 1 ? " -" : "--";
  DrawPicture(screen, picture, operatorText);
  Blank(screen, 5, 31, 32);
  // Some problem types fix the second denominator's digit count from the type and the earlier
  // answers. In that case the fourth question is skipped and no arrow is drawn for it.
  if (const auto forced = ForcedSecondDenominatorDigits(TypeOf(format), digits)) {
    digits[4] = *forced;
  } else {
    Blank(screen, 9, 31, 36);
    PutArrow(screen, 9, 37, glyph::kArrowUp);
    digits[4] = AskDigits(m);
  }
  picture.placeholders[4] = PlaceholderFor(digits[4]);
  picture.secondBar = digits[2] == 1 && digits[4] == 1 ? " -" : "--";
  DrawPicture(screen, picture, operatorText);
  Blank(screen, 9, 31, 37);
  // Leaves rows 21 to 23 empty for ConfirmProblem.
  ClearArea(screen, 21, 1, 3, 80);
}

void ActionLine(TextScreen& screen) {
  WriteAt(screen, 25, 1, pc_color::kCyan, pc_color::kBlue, "  <Esc> to exit" + Blanks(12));
  screen.SetColors(pc_color::kLightGrey, pc_color::kRed);
  screen.WriteText(" F10 to save format ");
  screen.SetColors(pc_color::kCyan, pc_color::kBlue);
  screen.WriteText(Blanks(10) + "<Enter> to continue  ");
}

// Asks Enter to go on or Esc to choose the digits again: 2 for Enter, 1 for Esc.
int ConfirmProblem(Machine& m) {
  TextScreen& screen = m.screen;
  ClearArea(screen, 21, 1, 3, 80);
  WriteAt(screen, 22, 31, pc_color::kBlack, pc_color::kLightGrey, "<Enter> to continue");
  screen.MoveCursor(23, 29);
  screen.WriteText("<Esc> to reselect problem");
  // 0 means no answer yet; keys other than Enter and Esc are ignored.
  int answer = 0;
  while (answer == 0) {
    const std::string k = m.keyboard.ReadKey();
    if (k == key::kEnter) answer = 2;
    if (k == key::kEsc) answer = 1;
  }
  ClearArea(screen, 21, 1, 3, 80);
  return answer;
}
}  // namespace

// Only problemType is set here. The digits, the ranges and the layout are filled in by the steps
// below in order, and each step relies on the ones before it.
void ProblemScreen(Machine& m, const std::string& problemType) {
  TextScreen& screen = m.screen;
  screen.SetColors(pc_color::kBlack, pc_color::kLightGrey);
  // The sign comes from the parsed type and is shared by the digit picture and the range editor.
  const std::string operatorText = PictureSign(ParseProblemType(problemType));
  WorksheetFormat format;
  format.problemType = problemType;
  // Esc at the confirmation redoes all four digit questions. format.digits is overwritten each
  // time, while the picture restarts from its "dd" defaults.
  do {
    ChooseDigits(m, format, operatorText);
  } while (ConfirmProblem(m) == 1);

  // RangeEditor reads the chosen digit counts to seed its default ranges, so it must run after the
  // digit loop. LayoutInput then works on the same format.
  RangeEditor(m, format, operatorText);
  LayoutInput(m, format);

  for (;;) {
    ActionLine(screen);
    std::string k;
    // Keys other than Enter, Esc and F10 are read and dropped without redrawing anything.
    do {
      k = m.keyboard.ReadKey();
    } while (k != key::kEnter && k != key::kEsc && k != key::kF10);
    // Saving sets the colours first and then loops back to redraw the action line, so F10 can be
    // pressed any number of times before leaving.
    if (k == key::kF10) {
      screen.SetColors(pc_color::kBlack, pc_color::kLightGrey);
      SaveFormat(m, format);
      continue;
    }
    // Enter clears the prompt rows and prints; Esc falls through to the break without printing.
    if (k == key::kEnter) {
      ClearArea(screen, 21, 1, 3, 80);
      GenerateProblems(m, format, kCreateFlowPrinting);
    }
    break;
  }
  // Clears rows 4 to 22 from column 25 across 55 columns, then puts the footer hint back.
  ClearArea(screen, 4, 25, 19, 55);
  DrawFooterHint(screen);
}
