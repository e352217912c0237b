// The printed sheets as a PDF: each cell's glyph set at its place on the
// paper, 6 lines and 10 columns to the inch, in DejaVu Sans Mono embedded as
// a subset, so that the document looks like the printer's page and its text
// can be copied or searched line by line.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/printer/printer_interpreter.h"
#include "platform/settings.h"
#include "records/machine.h"

struct SheetGeometry {
  double width;  // of the paper, in points
  double height;
  double left;  // where column 1 starts
};

SheetGeometry GeometryFor(Paper paper);

// Takes each piece of the document; returns false when it could not.
using PdfSink = std::function<bool(const unsigned char* data, unsigned int length)>;

// A run of dashes on one line of a sheet (line and column from 0).
struct DashRun {
  int line;
  int column;
  int length;
  bool operator==(const DashRun&) const = default;
};

// The fraction bars of a sheet: each run of '-' with a digit directly above
// or below one of its cells. A minus sign or operator stands between blanks
// on its neighbouring lines and is left out; so are the page label's dash
// and any dash inside a word.
std::vector<DashRun> FractionBars(const PrintedPage& page);

// A solid rule drawn over a bar, in points from the top left of the sheet.
struct DrawnRule {
  int page;  // from 0
  DashRun bar;
  double left;
  double right;
  double top;
  double thickness;
};

// Throws Failure{25} (the printer is not ready) when the font or the PDF
// libraries cannot be loaded or the sink refuses a piece. drawn, when given,
// receives every rule drawn.
// subject: the document's subject in its information (the job's note, such
// as "seed 1234567"), none when empty.
void WritePdf(const std::vector<PrintedPage>& pages, Paper paper, BarStyle bars,
              const PdfSink& sink, std::vector<DrawnRule>* drawn = nullptr,
              const std::string& subject = {});
inline void WritePdf(const std::vector<PrintedPage>& pages, Paper paper, const PdfSink& sink) {
  WritePdf(pages, paper, BarStyle::kRules, sink);
}

// Why the last document could not be made, when a library or the font was
// missing ("libcairo.so.2: cannot open shared object file: ..."); else empty.
std::string PdfLibraryProblem();

// "YYYYMMDD-HHMMSS" of the clock's date and time, for the names of jobs.
std::string JobStamp(Clock& clock);
