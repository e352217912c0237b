/*
 * Checks the answer sheet. DecimalText writes a/b as a seven-digit single-precision decimal, in E
 * notation for some small values. ShowPrintAnswersPrompt draws the prompt, and PrintAnswerSheet
 * waits there for Enter or Esc, then prints one page per version in plain, comparison or
 * missing-number layout. AnswerRun runs one sheet inside a job on a FailingMachine, whose printer
 * can be told to fail after a number of lines and for a number of times. That lets tests script
 * the keys answered to each failure and compare the lines that reached the printer.
 */
#include "print/answer_sheet.h"

#include <gtest/gtest.h>

#include "print/printer_stream.h"
#include "print_test_support.h"
#include "screen/keys.h"
#include "testkit/print_origins.h"

namespace {

TEST(DecimalText, SinglePrecisionWithSevenDigits) {
  struct Case {
    std::int16_t a, b;
    const char* text;
  } const cases[] = {
      {2, 1, "2"},
      {1, 2, ".5"},
      {1, 8, ".125"},
      {1, 16, ".0625"},
      {2, 3, ".6666667"},
      {3, 2, "1.5"},
      {35, 12, "2.916667"},
      {49, 4, "12.25"},
      {1, 12, "8.333334E-02"},
      {1, 256, "3.90625E-03"},
      // Beyond the table: whole numbers of several digits, the longest
      // fixed forms, and exponents with and without a point.
      {20, 1, "20"},
      {19602, 1, "19602"},
      {9801, 100, "98.01"},
      {100, 3, "33.33333"},
      {1, 128, ".0078125"},
      {1, 5000, ".0002"},
      {1, 1024, "9.765625E-04"},
      {1, 9801, "1.020304E-04"},
      {7, 6, "1.166667"},
      {0, 5, "0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DecimalText(c.a, c.b), c.text) << c.a << "/" << c.b;
  }
}

TEST(AnswerSheet, Prompt) {
  TestMachine t;
  t.screen.SetColors(7, 3);
  t.screen.MoveCursor(19, 7);
  // Old text on row 19 shows the prompt blanks its third line instead of leaving what was there.
  t.screen.WriteText(std::string(17, '#'));
  ShowPrintAnswersPrompt(t.m, 16, 3, 25, 6, 1, 3);
  EXPECT_EQ(TextAt(t.screen, 17, 7, 16), "To print answers");
  EXPECT_EQ(TextAt(t.screen, 18, 7, 18), "Set to top of form");
  EXPECT_EQ(TextAt(t.screen, 19, 7, 17), std::string(17, ' '));
  EXPECT_EQ(TextAt(t.screen, 20, 7, 16), "<Enter> to print");
  EXPECT_EQ(TextAt(t.screen, 21, 7, 13), "<Esc> to exit");
  // The checked colours are 0 and 3, not the 7 and 3 set before the call.
  EXPECT_TRUE(ColorsAre(t.screen, 17, 7, 16, 0, 3));
  EXPECT_TRUE(ColorsAre(t.screen, 21, 7, 13, 0, 3));
}

// Runs the answer sheet alone inside a job and returns its lines.
struct AnswerRun {
  FailingMachine f;
  std::vector<std::string> Run(const WorksheetFormat& format, const ProblemSet& set,
                               AnswerLayout layout, std::int16_t side = 1) {
    // A fresh job per run; side picks the test origin, whose dialogs the stream uses, and the
    // returned lines are what the printer got once the job finished.
    PrintJob job(f.m, DialogSet::kWorksheet);
    const PrintOrigin origin = TestPrintOrigin(side);
    PrinterStream out(f.m, origin.dialogs);
    PrintAnswerSheet(f.m, out, format, set, origin, layout);
    job.Finish();
    return JobLines(f.printer);
  }
};

TEST(AnswerSheet, EscAtThePromptPrintsNothing) {
  AnswerRun r;
  // Keys other than Enter do not start printing; Esc leaves, so no line goes out and row 25 never
  // shows the waiting message.
  r.f.t.keyboard.Press({"", "a", key::kEsc});
  const auto format = MakeFormat({.type = "Addition", .across = 3, .down = 3});
  EXPECT_TRUE(
      r.Run(format, UniformSet(format, 1, {1, 2, 1, 3, 5, 6}), AnswerLayout::kPlain).empty());
  EXPECT_EQ(TextAt(r.f.t.screen, 17, 7, 16), "To print answers");
  EXPECT_NE(TextAt(r.f.t.screen, 25, 31, 19), "waiting for printer");
}

TEST(AnswerSheet, PlainRows) {
  struct Case {
    std::vector<TestProblem> answers;
    std::vector<std::string> lines;
  } const cases[] = {
      {{{1, 1, 1, 1, 7, 6}, {1, 1, 1, 1, 3, 4}, {1, 1, 1, 1, 35, 12}},
       {"     7/6                     3/4                     35/12",
        "     1 1/6                                           2 11/12",
        "     1.166667                .75                     2.916667",
        "     --------------------------------------------------------------------"}},
      {{{1, 1, 1, 1, 2, 1}, {1, 1, 1, 1, 3, 4}, {1, 1, 1, 1, 1, 12}},
       {"     2/1                     3/4                     1/12", "     2",
        "     2                       .75                     8.333334E-02",
        "     --------------------------------------------------------------------"}},
  };
  for (const Case& c : cases) {
    AnswerRun r;
    r.f.t.keyboard.Press(key::kEnter);
    const auto format = MakeFormat({.type = "Addition", .across = 3, .down = 3});
    const auto lines = r.Run(format, RowSet(format, 1, c.answers), AnswerLayout::kPlain);
    ASSERT_EQ(lines.size(), 22u);
    EXPECT_EQ(lines[2], "     ANSWER SHEET  A-1");
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(lines[4 + i], c.lines[i]) << i;
    EXPECT_EQ(RowText(r.f.t.screen, 25),
              std::string(30, ' ') + "waiting for printer" + std::string(31, ' '));
  }
}

TEST(AnswerSheet, ComparisonAndMissingNumberRows) {
  AnswerRun comparison;
  comparison.f.t.keyboard.Press(key::kEnter);
  const auto compareFormat = MakeFormat({.type = "Comparison", .across = 4, .down = 3});
  auto lines = comparison.Run(compareFormat,
                              RowSet(compareFormat, 1,
                                     {{1, 2, 2, 3, kLess, 1},
                                      {3, 4, 1, 2, kGreater, 1},
                                      {1, 2, 2, 4, kEqual, 1},
                                      {1, 3, 1, 2, kLess, 1}}),
                              AnswerLayout::kComparison);
  // Comparison rows print only the sign; with four across the cells are 18 columns wide, and a
  // 3-down page is 7 lines.
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[2], "     ANSWER SHEET  C-1");
  EXPECT_EQ(lines[4], "     <                 >                 =                 <");

  AnswerRun missing;
  missing.f.t.keyboard.Press(key::kEnter);
  const auto addFormat = MakeFormat({.type = "Addition", .across = 3, .down = 3});
  lines = missing.Run(
      addFormat,
      RowSet(addFormat, 1, {{2, 3, 1, 6, 5, 6}, {1, 4, 3, 8, 5, 8}, {3, 5, 2, 3, 19, 15}}),
      AnswerLayout::kMissingNumber);
  ASSERT_EQ(lines.size(), 7u);
  // The printed values equal the third field of each problem (1, 3, 2), each with a space on
  // either side in 24-column cells.
  EXPECT_EQ(lines[4], "      1                       3                       2 ");
}

TEST(AnswerSheet, PageLengthsForEveryDownCount) {
  struct Case {
    int down;
    std::size_t plain;
    std::size_t other;
  } const cases[] = {{3, 22, 7},  {4, 22, 8},  {5, 33, 9},  {6, 33, 10},
                     {7, 66, 11}, {8, 66, 12}, {9, 66, 22}, {10, 66, 22}};
  for (const Case& c : cases) {
    for (AnswerLayout layout :
         {AnswerLayout::kPlain, AnswerLayout::kComparison, AnswerLayout::kMissingNumber}) {
      AnswerRun r;
      r.f.t.keyboard.Press(key::kEnter);
      const auto format = MakeFormat({.type = "Subtraction", .across = 5, .down = c.down});
      const auto lines = r.Run(format, UniformSet(format, 3, {5, 6, 1, 3, 1, 2}), layout);
      const std::size_t page = layout == AnswerLayout::kPlain ? c.plain : c.other;
      ASSERT_EQ(lines.size(), 3 * page) << c.down;
      for (int p = 0; p < 3; ++p) {
        EXPECT_EQ(lines[static_cast<std::size_t>(p) * page + 2],
                  "     ANSWER SHEET  S-" + std::to_string(p + 1));
      }
    }
  }
}

TEST(AnswerSheet, GivingUpAPlainRowStopsBehindItsRule) {
  AnswerRun r;
  r.f.printer.when = AfterLines(4);  // the first line of row 1
  r.f.t.keyboard.Press({key::kEnter, key::kEsc});
  const auto format = MakeFormat({.type = "Addition", .across = 3, .down = 3});
  const auto lines = r.Run(format, UniformSet(format, 1, {1, 2, 1, 3, 5, 6}), AnswerLayout::kPlain);
  // Esc at the failure prompt gives up, but the row's dashed rule still follows, so 8 lines arrive
  // and the sheet is marked abandoned.
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[7], "     --------------------------------------------------------------------");
  EXPECT_EQ(r.f.m.AbortFlag, AbortState::kAbandoned);
}

TEST(AnswerSheet, GivingUpAComparisonOrMissingNumberRowStopsAtItsLastColumn) {
  for (AnswerLayout layout : {AnswerLayout::kComparison, AnswerLayout::kMissingNumber}) {
    AnswerRun r;
    r.f.printer.when = AfterLines(5);  // the first column of row 2
    r.f.t.keyboard.Press({key::kEnter, key::kEsc});
    const auto format = MakeFormat({.type = "Comparison", .across = 3, .down = 3});
    const auto lines = r.Run(format, UniformSet(format, 1, {1, 2, 1, 3, kGreater, 1}), layout);
    // Row 2 goes on without the five blanks of its failed first move and
    // stops behind the move to its last column, without a line end.
    ASSERT_EQ(lines.size(), 6u);
    // With three across both layouts use 24-column cells, so each item is padded to 24: ">" gets
    // 23 blanks and " 1 " gets 21.
    const std::string item = layout == AnswerLayout::kComparison ? ">" : " 1 ";
    const std::string gap(24 - item.size(), ' ');
    EXPECT_EQ(lines[5], item + gap + item + gap) << static_cast<int>(layout);
    // No CR LF at the end of the job shows the row was cut before its line end.
    EXPECT_FALSE(r.f.printer.jobs.back().ends_with("\r\n"));
  }
}

TEST(AnswerSheet, GivingUpTheFirstHeaderLineEndsTheSheet) {
  AnswerRun r;
  r.f.printer.when = AfterLines(22);  // page 2's first line
  r.f.t.keyboard.Press({key::kEnter, key::kEsc});
  const auto format = MakeFormat({.type = "Addition", .across = 3, .down = 3});
  // Giving up on the first header line of page 2 drops pages 2 and 3 entirely, leaving page 1's 22
  // lines.
  EXPECT_EQ(r.Run(format, UniformSet(format, 3, {1, 2, 1, 3, 5, 6}), AnswerLayout::kPlain).size(),
            22u);
}

TEST(AnswerSheet, GivingUpAPageEndLineIsForgotten) {
  AnswerRun r;
  r.f.printer.when = AfterLines(17);  // the second of page 1's six end lines
  r.f.t.keyboard.Press({key::kEnter, key::kEsc});
  const auto format = MakeFormat({.type = "Addition", .across = 3, .down = 3});
  const auto lines = r.Run(format, UniformSet(format, 2, {1, 2, 1, 3, 5, 6}), AnswerLayout::kPlain);
  // 43 = 22 + 21: only the failed end line is lost, so page 2 still prints one line early and its
  // title sits at index 23, not 24.
  ASSERT_EQ(lines.size(), 43u);
  EXPECT_EQ(lines[23], "     ANSWER SHEET  A-2");
}

TEST(AnswerSheet, RepeatedStepsLoseNothing) {
  AnswerRun r;
  r.f.printer.when = AfterLines(9);  // row 2
  r.f.printer.times = 3;
  // "a", "b" and "c" answer the three failures without Esc, so each retries the same step, and the
  // result matches a run with no failures.
  r.f.t.keyboard.Press({key::kEnter, "a", "b", "c"});
  const auto format = MakeFormat({.type = "Addition", .across = 3, .down = 3});
  const auto set = UniformSet(format, 1, {1, 2, 1, 3, 5, 6});
  const auto lines = r.Run(format, set, AnswerLayout::kPlain);

  AnswerRun clean;
  clean.f.t.keyboard.Press(key::kEnter);
  EXPECT_EQ(lines, clean.Run(format, set, AnswerLayout::kPlain));
  EXPECT_EQ(r.f.printer.failures, 3);
  EXPECT_EQ(r.f.m.AbortFlag, AbortState::kNone);
}

}  // namespace
