// The frame that worksheet and answer printing share: the print box and its
// two places on the screen, the prompts and status line, the page headers on
// paper, the spacing that makes every page the right length, and the closing
// of the print area.
#pragma once

#include <cstdint>
#include <string>

#include "errors/error_dialogs.h"

struct Machine;
class PrinterStream;
class TextScreen;

// What printing needs to know about the screen that started it. The screen
// builds it: the Create flow prints in boxes at column 3, the format view at
// column 50, each with its own dialogs and its own way of tidying up.
struct PrintOrigin {
  int boxColumn;      // left column of the print boxes
  DialogSet dialogs;  // answer printer failures for the whole job
  // Gives the area of the print boxes back to the screen that printed.
  void (*closePrintArea)(Machine& m);
};

// The turn-on-printer prompt box; the caller then reads Enter or Esc.
void ShowPrintWorksheetsPrompt(Machine& m, int top, int left, int width, int height, int frameColor,
                               int boxColor);
// The prompt boxes' last two lines, "<Enter> to print" and "<Esc> to exit".
void WritePrintOrExit(TextScreen& s, int top, int left);
// "waiting for printer" on row 25, and its removal.
void ShowPrintStatus(Machine& m);
void ClearPrintStatus(Machine& m);

enum class PageKind { kWorksheet = 1, kAnswer = 2 };

// Refreshes the progress box and prints the page header. Returns 1 when the
// user gave up the header's first line (the job is to stop), else 0.
int StartPrintedPage(Machine& m, PrinterStream& out, const std::string& problemType, int page,
                     PageKind kind, const PrintOrigin& origin);

// Empty lines behind each row of problems and at the ends of pages.
struct Spacing {
  int afterRow;        // behind each row of a worksheet page
  int worksheetEnd;    // at the end of a worksheet page
  int answerPlainEnd;  // at the end of an answer page of plain answers
  int answerOtherEnd;  // at the end of a comparison or missing-number answer page
};
// By the down count, 3 to 10.
Spacing PageSpacing(int downCount);

// Gives the area of the print boxes back to the screen below them.
void ClosePrintArea(Machine& m, const PrintOrigin& origin);
