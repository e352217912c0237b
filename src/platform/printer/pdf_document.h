// The printed sheets as a PDF: each cell's glyph set at its place on the
// paper, 6 lines and 10 columns to the inch, in DejaVu Sans Mono embedded as
// a subset, so that the document looks like the printer's page and its text
// can be copied or searched line by line.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "records/machine.h"
#include "platform/printer/printer_interpreter.h"
#include "platform/settings.h"

struct SheetGeometry {
  double width;  // of the paper, in points
  double height;
  double left;  // where column 1 starts
};

SheetGeometry GeometryFor(Paper paper);

// Takes each piece of the document; returns false when it could not.
using PdfSink = std::function<bool(const unsigned char* data, unsigned int length)>;

// Throws Failure{25} (the printer is not ready) when the font cannot be
// loaded or the sink refuses a piece. subject: the document's subject in its
// information (the job's note, such as "seed 1234567"), none when empty.
void WritePdf(const std::vector<PrintedPage>& pages, Paper paper, const PdfSink& sink,
              const std::string& subject = {});

// "YYYYMMDD-HHMMSS" of the clock's date and time, for the names of jobs.
std::string JobStamp(Clock& clock);
