// Row 25 after a print job: where the PDF went, or that a modern job printed
// classic pages; nothing after a job on paper. What the row says of a format
// the sheets do not keep is measured in the printed face (MeasuredCanvas),
// skipped where cairo or the font is missing.
#include "print/job_notice.h"

#include <gtest/gtest.h>

#include <regex>

#include "print/print_worksheets.h"
#include "print_test_support.h"
#include "screen/keys.h"
#include "testkit/drawn_grid.h"
#include "testkit/measured_canvas.h"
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

TEST(JobNotice, ModernSheetsThatDoNotKeepTheFormatAreSaidBeforeWhereThePdfWent) {
  // Two-digit numbers written as mixed numbers do not stand five across in
  // the printed face.
  const WorksheetFormat format =
      MakeFormat({.name = "Weekly  ",
                  .across = 5,
                  .down = 10,
                  .digits = {2, 2, 2, 2},
                  .ranges = {{{"50", "99"}, {"50", "99"}, {"10", "12"}, {"10", "12"}}}});
  const ProblemSet set = UniformSet(format, 1, {98, 97, 11, 12, 1, 1});
  TestMachine t;
  MeasuredCanvas canvas;
  if (!MeasuresTheRealFace(canvas)) GTEST_SKIP() << kNoRealFace;
  t.printer.canvas = &canvas;
  t.printer.lastJobFile = "printout/kalvor2-19910307-130500.pdf";
  t.m.jobSettings.style = PageStyle::kModern;
  RunPrintJob(t.m, format, set, TestPrintOrigin(),
              {.mixedLeft = true, .mixedRight = true, .answers = AnswerSheetChoice::kPrint});
  // What the sheets show: fewer across, and the reason, which the row may
  // leave out to make room for the file.
  const std::vector<std::string> shown = DrawnGridWords(canvas, 5);
  ASSERT_EQ(shown.size(), 1u);
  const std::string why = "5 across do not fit; ";
  ASSERT_EQ(shown[0].rfind(why, 0), 0u) << shown[0];
  const std::string printed = shown[0].substr(why.size());
  ASSERT_EQ(t.display.notices.size(), 1u);
  const std::string& notice = t.display.notices[0];
  EXPECT_EQ(notice, " Weekly: " + printed + "; PDF: .../kalvor2-19910307-130500.pdf");
  EXPECT_LE(notice.size(), 80u);
  // Where the row holds it, the reason too and the whole path.
  t.display.notices.clear();
  t.printer.lastJobFile = "k.pdf";
  RunPrintJob(t.m, format, set, TestPrintOrigin(),
              {.mixedLeft = true, .mixedRight = true, .answers = AnswerSheetChoice::kPrint});
  EXPECT_EQ(t.display.notices, std::vector<std::string>{" Weekly: " + shown[0] + "; PDF: k.pdf"});

  // A format its sheets keep: the PDF alone, as before.
  TestMachine kept;
  MeasuredCanvas keptCanvas;
  kept.printer.canvas = &keptCanvas;
  kept.printer.lastJobFile = "printout/k.pdf";
  kept.m.jobSettings.style = PageStyle::kModern;
  const WorksheetFormat small = MakeFormat({.across = 3, .down = 3});
  RunPrintJob(kept.m, small, UniformSet(small, 1, {1, 2, 3, 4, 5, 6}), TestPrintOrigin(),
              {.answers = AnswerSheetChoice::kPrint});
  EXPECT_EQ(DrawnGridWords(keptCanvas, 3), std::vector<std::string>{"printed 3 across"});
  EXPECT_EQ(kept.display.notices, std::vector<std::string>{" PDF: printout/k.pdf"});
}

}  // namespace
