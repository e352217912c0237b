/*
 * Prints a job's answer pages and formats the decimal answers shown on them. PrintAnswerSheet
 * first asks AnswerSheetWanted, which either takes a choice made beforehand or shows the set-paper
 * prompt and waits for Enter or Esc. It then starts each page through StartPrintedPage, cuts the
 * job's problems into rows of grid.across, and hands each row to one of three row printers chosen
 * by the layout. The row printers read m.AbortFlag after printing, and a false return from any of
 * them ends the whole sheet at once.
 */
#include "print/answer_sheet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <span>
#include <vector>

#include "print/print_frame.h"
#include "print/printer_stream.h"
#include "problems/fraction.h"
#include "problems/job_problems.h"
#include "problems/problem_signs.h"
#include "records/machine.h"
#include "screen/draw.h"
#include "screen/keys.h"
#include "screen/text.h"
#include "screen/text_screen.h"

// The seven significant digits come from "%.6e" of the float quotient. For 2/3 that is
// "6.666667e-01", giving digits "6666667" and exponent -1, which prints as ".6666667".
std::string DecimalText(std::int16_t numerator, std::int16_t denominator) {
  // The quotient is taken in single precision on purpose: its seventh digit
  // is what the answers have always shown (2/3 gives .6666667).
  const float quotient = static_cast<float>(numerator) / static_cast<float>(denominator);
  // A zero denominator gives an infinity, or NaN for 0/0, and both print as "0", the same as a
  // zero numerator.
  if (quotient == 0.0f || !std::isfinite(quotient)) return "0";
  std::string sign = quotient < 0.0f ? "-" : "";
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.6e", static_cast<double>(std::fabs(quotient)));
  // buffer: d.dddddde[+-]xx
  const std::string text = buffer;
  const std::size_t ePos = text.find('e');
  // The digits are the lead digit and the six after the point, with the point dropped. Trailing
  // zeros are then trimmed, but at least one digit is kept.
  std::string digits = text.substr(0, 1) + text.substr(2, ePos - 2);
  const int exponent = std::stoi(text.substr(ePos + 1));
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const int significant = static_cast<int>(digits.size());

  // This is how many digit places fixed notation would need. For 1/12 ("8.333334e-02") it is 1 + 7
  // = 8, so E notation is used. For 35/12 ("2.916667e+00") it is max(1, 7) = 7, so fixed notation
  // is used.
  const int fixedDigits =
      exponent >= 0 ? std::max(exponent + 1, significant) : (-exponent - 1) + significant;
  if (fixedDigits <= 7) {
    if (exponent < 0) {
      // A negative exponent puts -exponent-1 zeros after the point, and no zero is printed before
      // it.
      return sign + "." + Repeat('0', -exponent - 1) + digits;
    }
    const auto whole = static_cast<std::size_t>(exponent + 1);
    // Whole numbers are padded out with zeros: 100 gives digits "1" and exponent 2, which becomes
    // "1" + "00". When there are more digits than places before the point, the point goes after
    // the first exponent+1 of them: 2.916667.
    if (digits.size() <= whole) return sign + digits + std::string(whole - digits.size(), '0');
    return sign + digits.substr(0, whole) + "." + digits.substr(whole);
  }
  // The E form always has a sign and at least two exponent digits: "8.333334E-02".
  std::string mantissa = digits.substr(0, 1);
  if (digits.size() > 1) mantissa += "." + digits.substr(1);
  const int magnitude = exponent < 0 ? -exponent : exponent;
  std::string exponentDigits = std::to_string(magnitude);
  if (exponentDigits.size() < 2) exponentDigits.insert(0, 1, '0');
  return sign + mantissa + "E" + (exponent < 0 ? "-" : "+") + exponentDigits;
}

void ShowPrintAnswersPrompt(Machine& m, int top, int left, int width, int height, int frameColor,
                            int boxColor) {
  TextScreen& s = m.screen;
  DrawBox(s, top, left, width, height, frameColor, boxColor);
  s.SetColors(pc_color::kBlack, pc_color::kCyan);
  s.MoveCursor(top + 1, left + 4);
  s.WriteText("To print answers");
  s.MoveCursor(top + 2, left + 4);
  s.WriteText("Set to top of form");
  WritePrintOrExit(s, top, left);
  s.MoveCursor(top + 3, left + 4);
  s.WriteText(Blanks(17));
}

namespace {

std::string Digits(long value) { return std::to_string(value); }

// One row of a page's problems, from the left.
using Row = std::span<const JobProblem>;

// The three kinds of answer rows. Each returns false when the user gave up
// a printer step at one of the places where the answer sheet looks.
bool PrintPlainRow(Machine& m, PrinterStream& out, Row row) {
  // Each problem's place comes from its own column number, not from its place in the span. With 4
  // problems the step is 72/4 = 18, putting the columns at 6, 24, 42 and 60.
  const int step = 72 / static_cast<int>(row.size());
  auto moveTo = [&](const JobProblem& p) { out.MoveToColumn(step * (p.column - 1) + 6); };
  for (const JobProblem& p : row) {
    const std::int16_t a = p.answerNumerator;
    const std::int16_t b = p.answerDenominator;
    moveTo(p);
    // The first line holds the fraction itself, and a zero answer prints as a bare "0".
    out.PrintText(a == 0 ? std::string("0") : Digits(a) + "/" + Digits(b));
  }
  out.EndLine();
  for (const JobProblem& p : row) {
    const std::int16_t a = p.answerNumerator;
    const std::int16_t b = p.answerDenominator;
    std::int16_t whole = 0;
    std::int16_t remainder = 0;
    SplitMixed(a, b, whole, remainder);
    // The second line holds a mixed number when SplitMixed leaves a remainder of at least 1, or
    // the whole number alone for a positive answer with no remainder. Otherwise the cell stays
    // blank on this line.
    if (remainder >= 1) {
      moveTo(p);
      out.PrintText(Digits(whole) + " " + Digits(remainder) + "/" + Digits(b));
    } else if (a > 0 && whole > 0) {
      moveTo(p);
      out.PrintText(Digits(whole));
    }
  }
  out.EndLine();
  for (const JobProblem& p : row) {
    moveTo(p);
    out.PrintText(DecimalText(p.answerNumerator, p.answerDenominator));
  }
  out.EndLine();
  out.PrintText("     --------------------------------------------------------------------");
  out.EndLine();
  // The abandon flag is read only after all four lines and the rule, so a row that has begun
  // always prints in full.
  return m.AbortFlag != AbortState::kAbandoned;
}

bool PrintComparisonRow(Machine& m, PrinterStream& out, Row row) {
  const int step = 72 / static_cast<int>(row.size());
  for (const JobProblem& p : row) {
    out.MoveToColumn(step * (p.column - 1) + 6);
    // Here the flag is read before the last cell's text, after the move to its column, so a
    // given-up row stops without that cell and without its line end.
    if (&p == &row.back() && m.AbortFlag == AbortState::kAbandoned) return false;
    out.PrintText(ComparisonGlyph(p.answerNumerator));
  }
  out.EndLine();
  return true;
}

bool PrintMissingNumberRow(Machine& m, PrinterStream& out, Row row) {
  const int step = 72 / static_cast<int>(row.size());
  for (const JobProblem& p : row) {
    out.MoveToColumn(step * (p.column - 1) + 6);
    if (&p == &row.back() && m.AbortFlag == AbortState::kAbandoned) return false;
    out.PrintNumber(p.drawn.n2);
  }
  out.EndLine();
  return true;
}

}  // namespace

bool AnswerSheetWanted(Machine& m, const PrintOrigin& origin, AnswerSheetChoice choice) {
  // A choice made beforehand decides without any prompt, and only kPrint means yes.
  if (choice != AnswerSheetChoice::kAsk) return choice == AnswerSheetChoice::kPrint;
  m.screen.SetColors(pc_color::kBlack, pc_color::kLightGrey);
  ShowPrintAnswersPrompt(m, 16, origin.boxColumn, 25, 6, pc_color::kBlue, pc_color::kCyan);
  // Any key other than Esc and Enter, including the empty key ReadKey returns after its wait, is
  // ignored, and the loop keeps waiting.
  for (;;) {
    const std::string k = m.keyboard.ReadKey();
    if (k == key::kEsc) return false;
    if (k == key::kEnter) return true;
  }
}

void PrintAnswerSheet(Machine& m, PrinterStream& out, const WorksheetFormat& format,
                      const ProblemSet& problems, const PrintOrigin& origin, AnswerLayout layout,
                      AnswerSheetChoice choice, const std::string& versionCode) {
  if (!AnswerSheetWanted(m, origin, choice)) return;
  ShowPrintStatus(m);

  const JobGrid grid = JobGridOf(format, problems);
  const std::vector<JobProblem> shown = JobProblems(format, problems);
  const Spacing spacing = PageSpacing(grid.down);
  for (int page = 1; page <= grid.pages; ++page) {
    // A result of 1 from the page start ends the whole sheet before any row of that page is
    // printed.
    if (StartPrintedPage(m, out, format.problemType, page, PageKind::kAnswer, origin,
                         versionCode) == 1) {
      return;
    }
    for (int row = 1; row <= grid.down; ++row) {
      // Problems are laid out page by page and then row by row. For page 2, row 3, with 5 rows
      // down and 4 across, the offset is ((1*5)+2)*4 = 28, so the row holds problems 28 to 31.
      const Row cells = Row(shown).subspan(
          static_cast<std::size_t>(((page - 1) * grid.down + row - 1) * grid.across),
          static_cast<std::size_t>(grid.across));
      bool goOn = true;
      switch (layout) {
        case AnswerLayout::kPlain: goOn = PrintPlainRow(m, out, cells); break;
        case AnswerLayout::kComparison: goOn = PrintComparisonRow(m, out, cells); break;
        case AnswerLayout::kMissingNumber: goOn = PrintMissingNumberRow(m, out, cells); break;
      }
      if (!goOn) return;
    }
    // Each page ends with a count of line ends from PageSpacing, and the plain layout has its own
    // count.
    const int endLines =
        layout == AnswerLayout::kPlain ? spacing.answerPlainEnd : spacing.answerOtherEnd;
    for (int i = 0; i < endLines; ++i) out.EndLine();
  }
}
