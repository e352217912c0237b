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
#include "records/page_canvas.h"

class Clock;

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

// One drawing step of a typeset page, in points from the sheet's top left.
struct CanvasStep {
  enum class Kind { kText, kRule, kBox };
  Kind kind = Kind::kText;
  double x = 0.0;
  double y = 0.0;  // the baseline of a text, the top of a rule or box
  double width = 0.0;
  double height = 0.0;  // the thickness of a rule, the line of a box
  double size = 0.0;
  bool bold = false;
  std::string text;
};

// The sheets of a typeset job as they are drawn, kept until the job's
// document is written. Text is measured in DejaVu Sans, the face the
// document sets it in.
class RecordedCanvas : public PageCanvas {
 public:
  explicit RecordedCanvas(Paper paper);
  double PageWidth() override { return geometry_.width; }
  double PageHeight() override { return geometry_.height; }
  void NewPage() override { pages_.emplace_back(); }
  double TextWidth(std::string_view utf8, double size, bool bold) override;
  void Text(double x, double baseline, std::string_view utf8, double size, bool bold) override;
  void Rule(double x, double top, double width, double thickness) override;
  void Box(double x, double top, double width, double height, double line) override;

  void Clear() { pages_.clear(); }
  bool Empty() const { return pages_.empty(); }
  const std::vector<std::vector<CanvasStep>>& Pages() const { return pages_; }
  const SheetGeometry& Geometry() const { return geometry_; }

 private:
  std::vector<CanvasStep>& Current();

  SheetGeometry geometry_;
  std::vector<std::vector<CanvasStep>> pages_;
};

// The typeset sheets as a PDF in DejaVu Sans, embedded as a subset. Throws
// Failure{25} as WritePdf does.
void WriteTypesetPdf(const RecordedCanvas& canvas, const PdfSink& sink,
                     const std::string& subject = {});

// The document of a job as the printers that make PDFs send it: the typeset
// sheets where the job drew any, else its printed pages, with the job's note
// (PrinterPort::NoteJob) as its subject. Throws as WritePdf.
void WriteJobPdf(const RecordedCanvas& canvas, const std::vector<PrintedPage>& pages, Paper paper,
                 BarStyle bars, const std::string& note, const PdfSink& sink);

// Why the last document could not be made, when a library or the font was
// missing ("libcairo.so.2: cannot open shared object file: ..."); else empty.
std::string PdfLibraryProblem();

// "YYYYMMDD-HHMMSS" of the clock's date and time, for the names of jobs.
std::string JobStamp(Clock& clock);
