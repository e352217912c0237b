#include "worksheet/problem_screen.h"

#include <array>
#include <cstdint>
#include <string>

#include "formats/save_format.h"
#include "generate/generate_problems.h"
#include "records/machine.h"
#include "screen/draw.h"
#include "screen/keys.h"
#include "screen/text_screen.h"
#include "worksheet/layout_input.h"
#include "worksheet/range_editor.h"
#include "records/worksheet_format.h"

namespace {
void CloseCreateFlowPrintArea(Machine& m) { ClearArea(m.screen, 16, 3, 8, 25); }
}  // namespace

const PrintCaller kCreateFlowPrinting{3, DialogSet::kWorksheet, CloseCreateFlowPrintArea};

namespace {
const char kArrowUp = static_cast<char>(24);
const char kArrowDown = static_cast<char>(25);

// The problem as the user sees it while choosing digits: placeholders by
// number 1 to 4 ("dd", or " d" for one digit) and a bar per fraction.
struct Picture {
  std::array<std::string, 5> placeholders{"", "dd", "dd", "dd", "dd"};
  std::string firstBar = "--";
  std::string secondBar = "--";
};

void DrawPicture(TextScreen& screen, const Picture& picture, const std::string& operatorText) {
  // The two-character "<>" pushes the second fraction one column right.
  const std::string gap = operatorText.size() > 1 ? "    " : "   ";
  screen.SetColors(1, 3);
  screen.MoveCursor(6, 31);
  screen.WriteText(picture.placeholders[1] + gap + picture.placeholders[2]);
  screen.MoveCursor(7, 31);
  screen.WriteText(picture.firstBar + " " + operatorText + " " + picture.secondBar);
  screen.MoveCursor(8, 31);
  screen.WriteText(picture.placeholders[3] + gap + picture.placeholders[4]);
}

void PutArrow(TextScreen& screen, int row, int column, char arrow) {
  screen.SetColors(1, 3);
  screen.MoveCursor(row, column);
  screen.WriteText(std::string(1, arrow));
}

void Blank(TextScreen& screen, int row, int firstColumn, int lastColumn) {
  screen.SetColors(1, 3);
  screen.MoveCursor(row, firstColumn);
  screen.WriteText(std::string(static_cast<std::size_t>(lastColumn - firstColumn + 1), ' '));
}

std::int16_t AskDigits(Machine& m) {
  ClearArea(m.screen, 21, 1, 3, 80);
  m.screen.SetColors(0, 7);
  m.screen.MoveCursor(22, 15);
  m.screen.WriteText("Select number of digits for indicated number: 1 or 2 ");
  for (;;) {
    const std::string k = m.keyboard.WaitKey();
    if (k == "1") return 1;
    if (k == "2") return 2;
  }
}

std::string PlaceholderFor(std::int16_t digits) { return digits == 1 ? " d" : "dd"; }

std::string OperatorOf(const std::string& problemType) {
  if (problemType == "Addition") return "+";
  if (problemType == "Subtraction") return "-";
  if (problemType == "Multiplication") return "x";
  if (problemType == "Division") return std::string(1, static_cast<char>(246));
  return "<>";
}

// Steps through the four digit questions with the arrow on the number asked.
void ChooseDigits(Machine& m, WorksheetFormat& format, const std::string& operatorText) {
  TextScreen& screen = m.screen;
  auto& digits = format.digits;
  Picture picture;
  DrawBox(screen, 4, 26, 17, 6, 1, 3);
  DrawPicture(screen, picture, operatorText);
  PutArrow(screen, 5, 32, kArrowDown);

  digits[1] = AskDigits(m);
  picture.placeholders[1] = PlaceholderFor(digits[1]);
  DrawPicture(screen, picture, operatorText);
  Blank(screen, 5, 31, 36);
  PutArrow(screen, 5, 37, kArrowDown);

  digits[2] = AskDigits(m);
  picture.placeholders[2] = PlaceholderFor(digits[2]);
  DrawPicture(screen, picture, operatorText);
  Blank(screen, 5, 31, 37);
  PutArrow(screen, 9, 32, kArrowUp);

  digits[3] = AskDigits(m);
  picture.placeholders[3] = PlaceholderFor(digits[3]);
  picture.firstBar = digits[1] == 1 && digits[3] == 1 ? " -" : "--";
  DrawPicture(screen, picture, operatorText);
  Blank(screen, 5, 31, 32);
  // One digit over two, minus two digits over two: a one-digit second
  // denominator would make every difference negative, so it is not offered.
  if (format.problemType == "Subtraction" && digits[1] == 1 && digits[2] == 2 && digits[3] == 2) {
    digits[4] = 2;
  } else {
    Blank(screen, 9, 31, 36);
    PutArrow(screen, 9, 37, kArrowUp);
    digits[4] = AskDigits(m);
  }
  picture.placeholders[4] = PlaceholderFor(digits[4]);
  picture.secondBar = digits[2] == 1 && digits[4] == 1 ? " -" : "--";
  DrawPicture(screen, picture, operatorText);
  Blank(screen, 9, 31, 37);
  ClearArea(screen, 21, 1, 3, 80);
}

void ActionLine(TextScreen& screen) {
  screen.SetColors(3, 1);
  screen.MoveCursor(25, 1);
  screen.WriteText("  <Esc> to exit" + std::string(12, ' '));
  screen.SetColors(7, 4);
  screen.WriteText(" F10 to save format ");
  screen.SetColors(3, 1);
  screen.WriteText(std::string(10, ' ') + "<Enter> to continue  ");
}
}  // namespace

int ConfirmProblem(Machine& m) {
  TextScreen& screen = m.screen;
  ClearArea(screen, 21, 1, 3, 80);
  screen.SetColors(0, 7);
  screen.MoveCursor(22, 31);
  screen.WriteText("<Enter> to continue");
  screen.MoveCursor(23, 29);
  screen.WriteText("<Esc> to reselect problem");
  int answer = 0;
  while (answer == 0) {
    const std::string k = m.keyboard.ReadKey();
    if (k == key::kEnter) answer = 2;
    if (k == key::kEsc) answer = 1;
  }
  ClearArea(screen, 21, 1, 3, 80);
  return answer;
}

void ProblemScreen(Machine& m, const std::string& problemType) {
  TextScreen& screen = m.screen;
  screen.SetColors(0, 7);
  const std::string operatorText = OperatorOf(problemType);
  WorksheetFormat format;
  format.problemType = problemType;
  do {
    ChooseDigits(m, format, operatorText);
  } while (ConfirmProblem(m) == 1);

  RangeEditor(m, format, operatorText);
  LayoutInput(m, format);

  for (;;) {
    ActionLine(screen);
    std::string k;
    do {
      k = m.keyboard.ReadKey();
    } while (k != key::kEnter && k != key::kEsc && k != key::kF10);
    if (k == key::kF10) {
      screen.SetColors(0, 7);
      SaveFormat(m, format);
      continue;
    }
    if (k == key::kEnter) {
      ClearArea(screen, 21, 1, 3, 80);
      GenerateProblems(m, format, kCreateFlowPrinting);
    }
    break;
  }
  ClearArea(screen, 4, 25, 19, 55);
  DrawFooterHint(screen);
}
