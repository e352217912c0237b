// Row 25 after a print job: where the PDF went, or that a modern job printed
// classic pages; nothing after a job on paper.
#include "print/job_notice.h"

#include <gtest/gtest.h>

#include "print/print_worksheets.h"
#include "print_test_support.h"
#include "screen/keys.h"
#include "testkit/memory_canvas.h"
#include "testkit/print_origins.h"

namespace {

TEST(PdfNotice, ThePathWithControlBytesEscapedAndALongOneCutAtItsFront) {
  EXPECT_EQ(PdfNotice("printout/kalvor2-19910307-130500.pdf"),
            " PDF: printout/kalvor2-19910307-130500.pdf");
  EXPECT_EQ(PdfNotice("odd\x1b[2J\tname/k.pdf"), " PDF: odd\\x1B[2J\\x09name/k.pdf");
  const std::string folder = "/home/teacher/" + std::string(80, 'f');
  const std::string notice = PdfNotice(folder + "/kalvor2-19910307-130500.pdf");
  EXPECT_EQ(notice.size(), 79u);
  EXPECT_EQ(notice.substr(0, 9), " PDF: ...");
  EXPECT_EQ(notice.substr(notice.size() - 28), "/kalvor2-19910307-130500.pdf");
}

TEST(JobNotice, AfterAJobTheScreensSayWhereThePdfWentOrThatItPrintedClassic) {
  const WorksheetFormat format = MakeFormat({.across = 3, .down = 3});
  const ProblemSet set = UniformSet(format, 1, {1, 2, 3, 4, 5, 6});
  const JobLook choices{.answers = AnswerSheetChoice::kPrint};
  struct Case {
    const char* what;
    std::string file;
    PageStyle style;
    bool canvas;
    std::vector<std::string> notices;
  };
  const std::string path = "printout/kalvor2-19910307-130500.pdf";
  const Case cases[] = {
      {"paper", "", PageStyle::kClassic, false, {}},
      {"a PDF", path, PageStyle::kClassic, false, {" PDF: " + path}},
      {"a modern PDF", path, PageStyle::kModern, true, {" PDF: " + path}},
      {"modern on a device",
       "",
       PageStyle::kModern,
       false,
       {" Modern pages need the pdf or cups printer: the job printed classic pages"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestMachine t;
    MemoryCanvas canvas;
    if (c.canvas) t.printer.canvas = &canvas;
    t.printer.lastJobFile = c.file;
    t.m.jobSettings.style = c.style;
    RunPrintJob(t.m, format, set, TestPrintOrigin(), choices);
    EXPECT_EQ(t.display.notices, c.notices);
    if (!c.notices.empty()) {
      EXPECT_EQ(t.display.noticeSeconds, 5.0);
    }
    EXPECT_EQ(canvas.sheets.empty(), !c.canvas);
  }
}

}  // namespace
