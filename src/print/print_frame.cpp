/*
 * Draws the print prompt, the row-25 status and the progress box, and prints page headers for
 * worksheets and answer pages. StartPrintedPage refills the box, then writes the header through
 * the PrinterStream. It looks at m.AbortFlag between line ends, where a printer dialog may let the
 * user give up. PageSpacing gives blank lines by down count, and ClosePrintArea hands the box area
 * back through the origin's function.
 */
#include "print/print_frame.h"

#include <array>

#include "print/printer_stream.h"
#include "records/machine.h"
#include "records/problem_type.h"
#include "screen/draw.h"
#include "screen/number_text.h"
#include "screen/text.h"
#include "screen/text_screen.h"

void ShowPrintWorksheetsPrompt(Machine& m, int top, int left, int width, int height, int frameColor,
                               int boxColor) {
  TextScreen& s = m.screen;
  DrawBox(s, top, left, width, height, frameColor, boxColor);
  s.SetColors(pc_color::kBlack, boxColor);
  s.MoveCursor(top + 1, left + 3);
  s.WriteText("To print worksheets");
  s.SetColors(pc_color::kRed, boxColor);
  s.MoveCursor(top + 2, left + 4);
  s.WriteText("*TURN ON PRINTER*");
  s.SetColors(pc_color::kBlack, boxColor);
  s.MoveCursor(top + 3, left + 3);
  s.WriteText("Set to top of form");
  WritePrintOrExit(s, top, left);
}

void WritePrintOrExit(TextScreen& s, int top, int left) {
  s.MoveCursor(top + 4, left + 4);
  s.WriteText("<Enter> to print");
  s.MoveCursor(top + 5, left + 4);
  s.WriteText("<Esc> to exit");
}

void ShowPrintStatus(Machine& m) {
  DrawPrinterWaitLine(m.screen);
  m.display.Present();
}

void ClearPrintStatus(Machine& m) {
  FooterLine(m.screen, pc_color::kBlue, pc_color::kCyan);
  // Colours are left at black on light grey for whatever the screen writes next.
  m.screen.SetColors(pc_color::kBlack, pc_color::kLightGrey);
}

namespace {

// The texts of the progress box; written again after the first line of every
// header because a printer dialog may have covered them.
void WriteProgressTexts(Machine& m, int left, int page) {
  TextScreen& s = m.screen;
  s.SetColors(pc_color::kBlack, pc_color::kCyan);
  s.MoveCursor(18, left + 5);
  s.WriteText("Downloading to");
  s.MoveCursor(19, left + 5);
  s.WriteText("   printer    ");
  s.MoveCursor(20, left + 5);
  s.WriteText("   Page ");
  s.SetColors(pc_color::kBlue, pc_color::kCyan);
  s.WriteText(NumberItem(page));
  m.display.Present();
}

std::string PageLabel(const std::string& problemType, int page) {
  // First character of the type name, a dash and the page: type "Xyz" on page 3 gives "X-3".
  return problemType.substr(0, 1) + "-" + std::to_string(page);
}

}  // namespace

int StartPrintedPage(Machine& m, PrinterStream& out, const std::string& problemType, int page,
                     PageKind kind, const PrintOrigin& origin) {
  const int left = origin.boxColumn;
  m.screen.SetColors(pc_color::kBlack, pc_color::kCyan);
  // Blanks five rows of 23 columns from left+1, so no text of the last page stays behind.
  for (int row = 17; row <= 21; ++row) {
    m.screen.MoveCursor(row, left + 1);
    m.screen.WriteText(Blanks(23));
  }
  WriteProgressTexts(m, left, page);

  const std::string label = PageLabel(problemType, page);
  // Cleared so that only an abandon during this header counts.
  m.AbortFlag = AbortState::kNone;
  out.EndLine();
  // Only giving up at the header's first line end returns 1; later abandons return 0 with the
  // header left short.
  if (m.AbortFlag == AbortState::kAbandoned) return 1;
  WriteProgressTexts(m, left, page);
  out.EndLine();
  // A worksheet header is five line ends, an answer header four.
  if (kind == PageKind::kWorksheet) {
    if (m.AbortFlag == AbortState::kAbandoned) return 0;
    out.PrintBlanks(6);
    out.PrintText(label);
    if (ParseProblemType(problemType) == ProblemType::kComparison) {
      out.PrintBlanks(4);
      out.PrintText("<, =, or >");
    }
    if (m.AbortFlag == AbortState::kAbandoned) return 0;
    out.MoveToColumn(50);
    out.PrintText("___________________________");
    out.EndLine();
    if (m.AbortFlag == AbortState::kAbandoned) return 0;
    out.EndLine();
    out.EndLine();
  } else {
    out.PrintBlanks(5);
    out.PrintText("ANSWER SHEET");
    out.PrintBlanks(2);
    out.PrintText(label);
    out.EndLine();
    out.EndLine();
  }
  return 0;
}

Spacing PageSpacing(int downCount) {
  // Chosen so that 5 header lines + down x (3 + after each row) + the end
  // lines make 66 for every down count, and so that three plain answer pages
  // of 22 lines or two of 33 fill one sheet.
  static constexpr std::array<Spacing, 8> kTable{{
      {17, 1, 6, 0},  // 3
      {12, 1, 2, 0},  // 4
      {9, 1, 9, 0},   // 5
      {7, 1, 5, 0},   // 6
      {5, 5, 34, 0},  // 7
      {4, 5, 30, 0},  // 8
      {3, 7, 26, 9},  // 9
      {3, 1, 22, 8},  // 10
  }};
  // Counts outside 3 to 10 are clamped, so 2 uses the row for 3 and 12 the row for 10.
  if (downCount < 3) downCount = 3;
  if (downCount > 10) downCount = 10;
  return kTable[static_cast<std::size_t>(downCount - 3)];
}

// Each screen supplies its own tidy-up through the origin.
void ClosePrintArea(Machine& m, const PrintOrigin& origin) { origin.closePrintArea(m); }
