// A class set printed as one job on a real printer port, for the tests of
// the printers that keep a job's seeds and codes in its document (the PDF
// printer and a CUPS queue). Both print the same set and expect the same
// subject from here, so that what the two record cannot drift apart.
// Header only: the tests that use it link the print library themselves.
#pragma once

#include <cstdint>
#include <sstream>
#include <string>

#include "print/class_set.h"
#include "problems/job_problems.h"
#include "records/machine.h"
#include "testkit/format_builder.h"
#include "testkit/pdf_tools.h"
#include "testkit/print_origins.h"
#include "testkit/test_machine.h"

// Two versions of the format (a small addition one unless given) with their
// keys, printed as one job in the style given.
inline ClassSet PrintClassSet(PrinterPort& port, PageStyle style,
                              const WorksheetFormat& format = MakeFormat(
                                  {.name = "Sums", .type = "Addition", .across = 3, .down = 4}),
                              std::int16_t pages = 1) {
  TestMachine t;
  Machine m{t.screen, t.keyboard, t.display, t.clock, t.random, t.disk, port};
  m.jobSettings.style = style;
  const ClassSet set = DrawClassSet(47100000000, 2, [&](std::uint64_t seed) {
    ProblemSet problems;
    t.random.Seed(seed);
    DrawProblems(format, pages, t.random, problems);
    problems.seed = seed;
    return problems;
  });
  RunClassSet(m, format, set, TestPrintOrigin(2),
              {.mixedLeft = false, .mixedRight = false, .answers = AnswerSheetChoice::kPrint},
              KeysPlace::kAfter);
  return set;
}

// The subject of a class set's document: each version's seed and code, in
// the order the versions print.
inline std::string ClassSetSubject(const ClassSet& set) {
  std::string subject;
  for (const ClassVersion& v : set.versions) {
    if (!subject.empty()) subject += "; ";
    subject += "seed " + std::to_string(v.problems.seed) + " (code " + v.code + ")";
  }
  return subject;
}

// The subject of a PDF file as pdfinfo reads it; empty when it has none.
inline std::string PdfSubject(const std::string& file) {
  std::istringstream info(PdfCommand("pdfinfo '" + file + "'"));
  for (std::string line; std::getline(info, line);) {
    if (line.rfind("Subject:", 0) != 0) continue;
    const std::size_t start = line.find_first_not_of(' ', 8);
    return start == std::string::npos ? std::string() : line.substr(start);
  }
  return {};
}
