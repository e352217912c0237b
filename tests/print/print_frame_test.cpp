/*
 * Checks the printer frame on a fresh TestMachine per case: the turn-on-printer prompt box at its
 * left and right places (columns 3 and 50), the centred row-25 status line, the line arithmetic of
 * PageSpacing, and the page header that StartPrintedPage prints together with its on-screen
 * progress box. StartPrintedPage needs a PrintJob and a PrinterStream on the same machine and
 * dialog set made first. It returns 0 when the page goes on and 1 when the first header line is
 * given up. Failure cases script the printer error and the key pressed in the dialog.
 */
#include "print/print_frame.h"

#include <gtest/gtest.h>

#include "print/printer_stream.h"
#include "print_test_support.h"
#include "screen/keys.h"
#include "testkit/print_origins.h"

namespace {

TEST(PrintFrame, TurnOnPrinterPromptAtBothPlaces) {
  for (int left : {3, 50}) {
    TestMachine t;
    ShowPrintWorksheetsPrompt(t.m, 16, left, 25, 6, 1, 3);
    // Every text is placed relative to the given left column, so the same offsets hold at both
    // places.
    EXPECT_EQ(TextAt(t.screen, 17, left + 3, 19), "To print worksheets");
    EXPECT_EQ(TextAt(t.screen, 18, left + 4, 17), "*TURN ON PRINTER*");
    // The warning line has its own colour pair, 4 on 3; the other texts use 0 on 3.
    EXPECT_TRUE(ColorsAre(t.screen, 18, left + 4, 17, 4, 3));
    EXPECT_EQ(TextAt(t.screen, 19, left + 3, 18), "Set to top of form");
    EXPECT_EQ(TextAt(t.screen, 20, left + 4, 16), "<Enter> to print");
    EXPECT_EQ(TextAt(t.screen, 21, left + 4, 13), "<Esc> to exit");
    EXPECT_TRUE(ColorsAre(t.screen, 17, left + 3, 19, 0, 3));
    EXPECT_TRUE(ColorsAre(t.screen, 21, left + 4, 13, 0, 3));
    EXPECT_EQ(TextAt(t.screen, 16, left, 1), "\xDA") << Dump(t.screen);  // the box corner
  }
}

TEST(PrintFrame, StatusLineAndItsRemoval) {
  TestMachine t;
  ShowPrintStatus(t.m);
  // The status text is centred: 30 blanks, 19 characters and 31 blanks make the full 80 columns.
  EXPECT_EQ(RowText(t.screen, 25),
            std::string(30, ' ') + "waiting for printer" + std::string(31, ' '));
  EXPECT_TRUE(ColorsAre(t.screen, 25, 1, 80, 1, 3));
  ClearPrintStatus(t.m);
  EXPECT_EQ(RowText(t.screen, 25), std::string(80, ' '));
  EXPECT_TRUE(ColorsAre(t.screen, 25, 1, 80, 1, 3));
  // Clearing also leaves the screen's current colours at 0 on 7.
  EXPECT_EQ(t.screen.Foreground(), 0);
  EXPECT_EQ(t.screen.Background(), 7);
}

TEST(PageSpacing, WorksheetPagesAreOneSheetAndAnswerPagesHaveTheirLengths) {
  struct Case {
    int down;
    int plainAnswerPage;
    int otherAnswerPage;
  } const cases[] = {{3, 22, 7},  {4, 22, 8},  {5, 33, 9},  {6, 33, 10},
                     {7, 66, 11}, {8, 66, 12}, {9, 66, 22}, {10, 66, 22}};
  for (const Case& c : cases) {
    const Spacing s = PageSpacing(c.down);
    // A worksheet page is always one 66-line sheet: 5 header lines, 3 lines plus afterRow blank
    // lines per row, then worksheetEnd; down 3 therefore needs 3 + afterRow + worksheetEnd / 3 to
    // fill the rest.
    EXPECT_EQ(5 + c.down * (3 + s.afterRow) + s.worksheetEnd, 66) << c.down;
    // Plain answer pages take 4 lines per row after a 4-line header and end on 22, 33 or 66 lines
    // (a third, half or whole sheet); for down 5, 4 + 20 + answerPlainEnd = 33 gives
    // answerPlainEnd 9.
    EXPECT_EQ(4 + 4 * c.down + s.answerPlainEnd, c.plainAnswerPage) << c.down;
    // The other answer layout takes one line per row; down 9 and 10 both pad out to 22.
    EXPECT_EQ(4 + c.down + s.answerOtherEnd, c.otherAnswerPage) << c.down;
  }
}

const std::string kNameLine(27, '_');

TEST(StartPrintedPage, WorksheetHeaders) {
  struct Case {
    std::string type;
    int page;
    std::string labelLine;
  } const cases[] = {
      {"Addition", 2, "      A-2" + std::string(40, ' ') + kNameLine},
      {"Comparison", 3, "      C-3    <, =, or >" + std::string(26, ' ') + kNameLine},
  };
  for (const Case& c : cases) {
    TestMachine t;
    PrintJob job(t.m, DialogSet::kWorksheet);
    PrinterStream out(t.m, DialogSet::kWorksheet);
    EXPECT_EQ(StartPrintedPage(t.m, out, c.type, c.page, PageKind::kWorksheet, TestPrintOrigin()),
              0);
    const std::vector<std::string> expected = {"", "", c.labelLine, "", ""};
    EXPECT_EQ(t.printer.Lines(), expected);
    // After the header the stream stands at column 1, ready for the first row of problems.
    EXPECT_EQ(ColumnOf(out, t.printer), 1);
    // Five line ends of 2 bytes each plus the label text and nothing else: no control codes go out
    // in the header.
    EXPECT_EQ(t.printer.bytes.size(), 2 + 2 + c.labelLine.size() + 2 + 2 + 2);
  }
}

TEST(StartPrintedPage, AnswerHeader) {
  TestMachine t;
  PrintJob job(t.m, DialogSet::kWorksheet);
  PrinterStream out(t.m, DialogSet::kWorksheet);
  EXPECT_EQ(StartPrintedPage(t.m, out, "Division", 1, PageKind::kAnswer, TestPrintOrigin()), 0);
  // The answer header is four lines: two blank lines, the label and one blank line.
  const std::vector<std::string> expected = {"", "", "     ANSWER SHEET  D-1", ""};
  EXPECT_EQ(t.printer.Lines(), expected);
}

// Origin 1 puts the box at column 3 and origin 2 at column 50. Row 17 is filled with '#' in other
// colours first, to show that the box blanks it and repaints it in 0 on 3.
TEST(StartPrintedPage, ProgressBoxAtBothPlaces) {
  for (int o : {1, 2}) {
    const auto origin = static_cast<std::int16_t>(o);
    TestMachine t;
    const int left = origin == 1 ? 3 : 50;
    t.screen.SetColors(7, 4);
    t.screen.MoveCursor(17, left + 1);
    t.screen.WriteText(std::string(23, '#'));
    PrintJob job(t.m, DialogSet::kWorksheet);
    PrinterStream out(t.m, DialogSet::kWorksheet);
    StartPrintedPage(t.m, out, "Addition", 4, PageKind::kWorksheet, TestPrintOrigin(origin));
    EXPECT_EQ(TextAt(t.screen, 17, left + 1, 23), std::string(23, ' '));
    EXPECT_TRUE(ColorsAre(t.screen, 17, left + 1, 23, 0, 3));
    EXPECT_EQ(TextAt(t.screen, 18, left + 5, 14), "Downloading to");
    EXPECT_EQ(TextAt(t.screen, 19, left + 5, 14), "   printer    ");
    EXPECT_EQ(TextAt(t.screen, 20, left + 5, 11), "   Page  4 ");
    EXPECT_TRUE(ColorsAre(t.screen, 20, left + 5, 8, 0, 3));
    // Only the three cells of the page number take the 1 on 3 colours; the word "Page" before them
    // stays 0 on 3.
    EXPECT_TRUE(ColorsAre(t.screen, 20, left + 13, 3, 1, 3));
    EXPECT_EQ(TextAt(t.screen, 21, left + 1, 23), std::string(23, ' '));
    EXPECT_GT(t.display.presents, 0);
  }
}

TEST(StartPrintedPage, GivingUpTheFirstLineAbandonsThePage) {
  for (PageKind kind : {PageKind::kWorksheet, PageKind::kAnswer}) {
    TestMachine t;
    PrintJob job(t.m, DialogSet::kWorksheet);
    PrinterStream out(t.m, DialogSet::kWorksheet);
    // The first send fails with out of paper, and Esc in the dialog gives up the page: 1 is
    // returned, no byte is printed and the job is marked abandoned.
    t.printer.FailOn(PrinterOp::kSend, failure_code::kOutOfPaper);
    t.keyboard.Press(key::kEsc);
    EXPECT_EQ(StartPrintedPage(t.m, out, "Addition", 1, kind, TestPrintOrigin()), 1);
    EXPECT_EQ(t.printer.bytes, "");
    EXPECT_EQ(t.m.AbortFlag, AbortState::kAbandoned);
    // The dialog stays until printing closes its area.
    EXPECT_EQ(TextAt(t.screen, 17, 7, 17), "PRINTER NOT READY");
  }
}

TEST(StartPrintedPage, ARepeatedFirstLineBringsTheProgressTextsBack) {
  TestMachine t;
  PrintJob job(t.m, DialogSet::kWorksheet);
  PrinterStream out(t.m, DialogSet::kWorksheet);
  t.printer.FailOn(PrinterOp::kSend, failure_code::kOutOfPaper);
  // Any key other than Esc retries, and the whole five-line header then prints, with the progress
  // texts drawn back over the dialog.
  t.keyboard.Press("x");
  EXPECT_EQ(StartPrintedPage(t.m, out, "Addition", 1, PageKind::kWorksheet, TestPrintOrigin()), 0);
  EXPECT_EQ(t.printer.Lines().size(), 5u);
  EXPECT_EQ(TextAt(t.screen, 17, 4, 23), std::string(23, ' '));
  EXPECT_EQ(TextAt(t.screen, 18, 8, 14), "Downloading to");
  EXPECT_EQ(TextAt(t.screen, 20, 8, 11), "   Page  1 ");
}

TEST(StartPrintedPage, GivingUpALaterWorksheetHeaderLineStopsTheHeaderButNotThePage) {
  FailingMachine f;
  // The label's leading blanks go out in an earlier send than "A-1", so after Esc the job bytes
  // end with those six blanks. The function still returns 0, while AbortFlag records the abandon.
  f.printer.when = Sending("A-1");
  f.printer.code = failure_code::kDeviceFault;
  f.t.keyboard.Press(key::kEsc);
  PrintJob job(f.m, DialogSet::kWorksheet);
  PrinterStream out(f.m, DialogSet::kWorksheet);
  EXPECT_EQ(StartPrintedPage(f.m, out, "Addition", 1, PageKind::kWorksheet, TestPrintOrigin()), 0);
  EXPECT_EQ(f.m.AbortFlag, AbortState::kAbandoned);
  // Nothing after the label: no name line, no empty lines.
  EXPECT_EQ(f.printer.jobBytes, "\r\n\r\n      ");
}

TEST(StartPrintedPage, GivingUpALaterAnswerHeaderLinePrintsTheRest) {
  FailingMachine f;
  // AfterLines(1) fails the send of the second line end; after Esc the rest of the header still
  // prints, so only three of its four line ends reach the job. At origin 2 the dialog stands at
  // column 54.
  f.printer.when = AfterLines(1);
  f.t.keyboard.Press(key::kEsc);
  PrintJob job(f.m, DialogSet::kViewPrinting);
  PrinterStream out(f.m, DialogSet::kViewPrinting);
  EXPECT_EQ(StartPrintedPage(f.m, out, "Division", 1, PageKind::kAnswer, TestPrintOrigin(2)), 0);
  EXPECT_EQ(f.m.AbortFlag, AbortState::kAbandoned);
  EXPECT_EQ(f.printer.jobBytes, "\r\n     ANSWER SHEET  D-1\r\n\r\n");
  EXPECT_EQ(TextAt(f.t.screen, 17, 54, 17), "PRINTER NOT READY");
}

}  // namespace
