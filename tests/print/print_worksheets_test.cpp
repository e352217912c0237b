/*
 * Runs whole print jobs through PrintWorksheets on a FailingMachine. Scripted keys answer the form
 * question, the mixed-fraction questions and the answer prompt. The captured lines of the last
 * finished job are checked for 66-line worksheet pages, problem columns, digit pads and answer
 * pages. The failing printer throws at a send picked by its content or by the number of lines
 * already out, so the tests trace what a retry (a key other than Esc) or Esc in the PRINTER NOT
 * READY dialog leaves on paper and on screen. Job records the box's first inside row at every key
 * read.
 */
#include "print/print_worksheets.h"

#include <gtest/gtest.h>

#include "print_test_support.h"
#include "screen/keys.h"
#include "testkit/print_origins.h"

namespace {

// One print job through PrintWorksheets. `shown` records what the print box
// (or a dialog over it) said on its first inside row at every key read.
struct Job {
  explicit Job(std::int16_t o = 1) : origin(o) {
    // The hook runs at each key read; the 23 columns start at 4 for origin 1 and at 51 for origin
    // 2, and trimming lets whole question texts be compared.
    f.t.keyboard.onKey = [this] {
      shown.push_back(Trim(TextAt(f.t.screen, 17, origin == 1 ? 4 : 51, 23)));
    };
  }
  std::vector<std::string> Print(const WorksheetFormat& format, const ProblemSet& set) {
    PrintWorksheets(f.m, format, set, TestPrintOrigin(origin));
    // Empty when no job was finished, for instance when the printer could not be opened.
    return JobLines(f.printer);
  }
  std::int16_t origin;
  FailingMachine f;
  std::vector<std::string> shown;
};

const std::string kAsShown = "Print as shown Y/N ?";
const std::string kLeft = "Print left fraction as";
const std::string kRight = "Print right fraction as";
const std::string kAnswers = "To print answers";
const std::string kNotReady = "PRINTER NOT READY";

// 1/2 + 1/3 = 5/6: both sides are proper, so no mixed-fraction question is asked.
const TestProblem kProper{1, 2, 1, 3, 5, 6};

// A line of three problems whose parts are all `part`, at columns 6, 30, 54.
std::string ThreeAcross(const std::string& part) {
  // Each part plus its gap fills 24 columns, so after five blanks the parts start at columns 6, 30
  // and 54; a part wider than 24 would underflow the size.
  const std::string gap(24 - part.size(), ' ');
  return "     " + part + gap + part + gap + part;
}

TEST(PrintWorksheets, FormQuestionAtBothPlaces) {
  for (int o : {1, 2}) {
    Job job(static_cast<std::int16_t>(o));
    const int l = o == 1 ? 3 : 50;
    const auto format = MakeFormat({.type = "Addition", .across = 3, .down = 3});
    // With no keys scripted, the first key read throws ScriptExhausted, leaving the form question
    // on screen and nothing printed.
    EXPECT_THROW(job.Print(format, UniformSet(format, 1, kProper)), ScriptExhausted);
    const TextScreen& s = job.f.t.screen;
    EXPECT_EQ(TextAt(s, 17, l + 3, 20), kAsShown);
    EXPECT_EQ(TextAt(s, 19, l + 8, 10), " 2   ?   5");
    EXPECT_EQ(TextAt(s, 20, l + 2, 16), "e.g.   - + - = -");
    EXPECT_EQ(TextAt(s, 21, l + 8, 10), " 3   6   6");
    EXPECT_TRUE(ColorsAre(s, 17, l + 3, 20, 0, 3));
    EXPECT_TRUE(ColorsAre(s, 20, l + 2, 16, 0, 3));
    EXPECT_EQ(TextAt(s, 22, l + 24, 1), "\xD9");  // the box's bottom right corner
    EXPECT_TRUE(job.f.printer.jobs.empty());
  }
}

TEST(PrintWorksheets, MixedFractionQuestion) {
  for (int o : {1, 2}) {
    TestMachine t;
    const int l = o == 1 ? 3 : 50;
    AskMixedFraction(t.m, TestPrintOrigin(o), "right");
    EXPECT_EQ(TextAt(t.screen, 17, l + 1, 23), "Print right fraction as");
    EXPECT_TRUE(ColorsAre(t.screen, 17, l + 1, 6, 0, 3));
    // Only the word naming the side, "right" here, is drawn in 3 on 1; the texts around it stay 0
    // on 3.
    EXPECT_TRUE(ColorsAre(t.screen, 17, l + 7, 5, 3, 1));
    EXPECT_TRUE(ColorsAre(t.screen, 17, l + 12, 12, 0, 3));
    EXPECT_EQ(TextAt(t.screen, 18, l + 1, 22), "a mixed fraction Y/N ?");
    EXPECT_EQ(TextAt(t.screen, 19, l + 8, 8), " 9     4");
    EXPECT_EQ(TextAt(t.screen, 20, l + 2, 14), "e.g.   - = 1 -");
    EXPECT_EQ(TextAt(t.screen, 21, l + 8, 8), " 5     5");
  }
}

TEST(PrintWorksheets, WhichQuestionsAreAsked) {
  struct Case {
    const char* what;
    WorksheetFormat format;
    TestProblem problem;
    std::vector<std::string> keys;   // the answers, then Esc at the answer prompt
    std::vector<std::string> shown;  // the question on the screen at each key
  } const cases[] = {
      {"proper fractions",
       MakeFormat({.type = "Addition", .across = 3, .down = 3}),
       kProper,
       {"n", key::kEsc},
       {kAsShown, kAnswers}},
      {"keys but Y and N are ignored",
       MakeFormat({.type = "Addition", .across = 3, .down = 3}),
       kProper,
       {"", key::kEnter, "x", "N", key::kEsc},
       {kAsShown, kAsShown, kAsShown, kAsShown, kAnswers}},
      {"missing-number form: no mixed questions",
       MakeFormat({.type = "Addition", .across = 3, .down = 3}),
       {7, 3, 9, 2, 41, 6},
       {"y", key::kEsc},
       {kAsShown, kAnswers}},
      {"both sides improper",
       MakeFormat({.type = "Subtraction", .across = 3, .down = 3}),
       {7, 3, 9, 4, 1, 12},
       {"N", "y", "n", key::kEsc},
       {kAsShown, kLeft, kRight, kAnswers}},
      {"second side only",
       MakeFormat({.type = "Division", .across = 4, .down = 5}),
       {1, 3, 9, 4, 4, 27},
       {"N", "Y", key::kEsc},
       {kAsShown, kRight, kAnswers}},
      {"equal numerator and denominator is not improper",
       MakeFormat({.type = "Addition", .across = 3, .down = 3}),
       {5, 5, 1, 2, 3, 2},
       {"N", key::kEsc},
       {kAsShown, kAnswers}},
      {"one-digit numerator over two-digit denominator: never asked",
       MakeFormat({.type = "Multiplication", .across = 3, .down = 3, .digits = {1, 1, 2, 1}}),
       {9, 10, 3, 2, 27, 20},
       {"N", "Y", key::kEsc},
       {kAsShown, kRight, kAnswers}},
      {"comparison: no form question",
       MakeFormat({.type = "Comparison", .across = 3, .down = 3}),
       {1, 2, 1, 3, kGreater, 1},
       {key::kEsc},
       {kAnswers}},
      {"comparison still asks the mixed questions",
       MakeFormat({.type = "Comparison", .across = 3, .down = 3}),
       {5, 2, 7, 3, kGreater, 1},
       {"n", "n", key::kEsc},
       {kLeft, kRight, kAnswers}},
      {"five across with a two-digit number: plain form only",
       MakeFormat({.type = "Addition", .across = 5, .down = 3, .digits = {1, 1, 1, 2}}),
       {1, 2, 1, 10, 3, 5},
       {key::kEsc},
       {kAnswers}},
      {"four across with two-digit numbers: form question",
       MakeFormat({.type = "Addition", .across = 4, .down = 3, .digits = {2, 2, 2, 2}}),
       {10, 20, 10, 30, 5, 6},
       {"N", key::kEsc},
       {kAsShown, kAnswers}},
      {"five across with one-digit numbers: form question",
       MakeFormat({.type = "Addition", .across = 5, .down = 3}),
       kProper,
       {"N", key::kEsc},
       {kAsShown, kAnswers}},
  };
  // Each case ends with Esc at the answer prompt, so only the two worksheet pages print (2 × 66
  // lines). An empty keyboard proves that every scripted key was read, so no question was skipped
  // and no extra one asked.
  for (const Case& c : cases) {
    Job job;
    for (const auto& k : c.keys) job.f.t.keyboard.Press(k);
    job.Print(c.format, UniformSet(c.format, 2, c.problem));
    EXPECT_EQ(job.shown, c.shown) << c.what;
    EXPECT_TRUE(job.f.t.keyboard.Empty()) << c.what;
    EXPECT_EQ(JobLines(job.f.printer).size(), 2u * 66u) << c.what;
  }
}

TEST(PrintWorksheets, EveryWorksheetPageIsOneSheet) {
  // The widest problems each form can have: two-digit whole parts on both
  // sides, and three-digit answers behind the missing number at 5 across.
  const TestProblem widePlain{98, 9, 97, 9, 1, 1};
  // 9/8 + 9/7 = (63 + 72)/56 = 135/56, a three-digit answer numerator.
  const TestProblem wideMissing{9, 8, 9, 7, 135, 56};
  for (int down = 3; down <= 10; ++down) {
    for (bool missing : {false, true}) {
      Job job;
      const auto format =
          missing
              ? MakeFormat({.type = "Addition", .across = 5, .down = down})
              : MakeFormat({.type = "Addition", .across = 5, .down = down, .digits = {2, 2, 1, 1}});
      if (missing) {
        job.f.t.keyboard.Press({"Y", key::kEsc});
      } else {
        job.f.t.keyboard.Press({"N", "Y", "Y", key::kEsc});
      }
      const auto lines =
          job.Print(format, UniformSet(format, 5, missing ? wideMissing : widePlain));
      // Five worksheet pages of exactly 66 lines each; the label line sits at index 2 of each page
      // and the first problem row at index 5.
      ASSERT_EQ(lines.size(), 5u * 66u) << down << missing;
      for (int page = 0; page < 5; ++page) {
        const auto at = static_cast<std::size_t>(page * 66);
        EXPECT_EQ(lines[at + 2].substr(0, 9), "      A-" + std::to_string(page + 1))
            << down << missing;
        // The first row of problems right behind the header.
        EXPECT_NE(lines[at + 5].find_first_not_of(' '), std::string::npos);
      }
      // No printed line may pass 79 characters, even with the widest parts.
      for (const auto& line : lines) EXPECT_LE(line.size(), 79u) << down << missing;
    }
  }
}

TEST(PrintWorksheets, ProblemColumns) {
  struct Case {
    int across;
    std::vector<std::size_t> columns;
  } const cases[] = {{3, {6, 30, 54}}, {4, {6, 24, 42, 60}}, {5, {6, 20, 34, 48, 62}}};
  for (const Case& c : cases) {
    Job job;
    job.f.t.keyboard.Press({"N", key::kEsc});
    const auto format = MakeFormat({.type = "Addition", .across = c.across, .down = 3});
    std::vector<TestProblem> row;
    for (int j = 1; j <= c.across; ++j) {
      // Problem j is j/9 + 1/9, so its numerator line shows j two columns into its place, which
      // locates each problem.
      row.push_back({static_cast<std::int16_t>(j), 9, 1, 9, static_cast<std::int16_t>(j + 1), 9});
    }
    const auto lines = job.Print(format, RowSet(format, 1, row));
    for (std::size_t j = 0; j < c.columns.size(); ++j) {
      const std::size_t at = c.columns[j] - 1;  // column c as an index
      EXPECT_EQ(lines[5].substr(at, 3), "  " + std::to_string(j + 1)) << c.across;
      EXPECT_EQ(lines[6].substr(at, 9), "  - + - =") << c.across;
      EXPECT_EQ(lines[7].substr(at, 7), "  9   9") << c.across;
    }
  }
}

TEST(PrintWorksheets, WorkedExamples) {
  struct Case {
    const char* what;
    WorksheetFormat format;
    std::vector<TestProblem> row;
    std::vector<std::string> keys;
    std::vector<std::string> lines;  // of the first row of problems
  } const cases[] = {
      {"addition, both sides mixed",
       MakeFormat({.type = "Addition", .across = 4, .down = 3}),
       {{3, 4, 5, 7, 41, 28}, {7, 3, 2, 9, 23, 9}, {1, 2, 9, 4, 11, 4}, {9, 4, 7, 2, 23, 4}},
       {"N", "Y", "Y", key::kEsc},
       {"       3   5              1   2            1     1            1     1 ",
        "       - + - =          2 - + - =          - + 2 - =        2 - + 3 - =",
        "       4   7              3   9            2     4            4     2 "}},
      {"multiplication, first side mixed",
       MakeFormat({.type = "Multiplication", .across = 3, .down = 3, .digits = {2, 1, 2, 1}}),
       {{12, 25, 3, 4, 9, 25}, {75, 20, 9, 2, 135, 8}, {99, 10, 1, 8, 99, 80}},
       {"N", "Y", "N", key::kEsc},
       {"       12   3                   15   9                   9   1 ",
        "       -- x - =               3 -- x - =              9 -- x - =",
        "       25   4                   20   2                  10   8 "}},
      {"missing-number form",
       MakeFormat({.type = "Addition", .across = 3, .down = 3}),
       {{2, 3, 1, 6, 5, 6}, {1, 4, 3, 8, 5, 8}, {3, 5, 2, 3, 19, 15}},
       {"Y", key::kEsc},
       {"       2       5               1       5               3       19 ",
        "       - + - = -               - + - = -               - + - = --",
        "       3   6   6               4   8   8               5   3   15 "}},
      {"comparison: a gap for the sign, no equals sign",
       MakeFormat({.type = "Comparison", .across = 3, .down = 3, .digits = {1, 2, 1, 2}}),
       {{1, 2, 12, 24, kEqual, 1}},
       {key::kEsc},
       {ThreeAcross("  1   12 "), ThreeAcross("  -   --"), ThreeAcross("  2   24 ")}},
  };
  for (const Case& c : cases) {
    Job job;
    for (const auto& k : c.keys) job.f.t.keyboard.Press(k);
    const auto lines = job.Print(c.format, RowSet(c.format, 1, c.row));
    // Esc at the answer prompt leaves a single 66-line worksheet page.
    ASSERT_EQ(lines.size(), 66u) << c.what;
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(lines[5 + i], c.lines[i]) << c.what;
  }
}

TEST(PrintWorksheets, ComparisonLabelLine) {
  Job job;
  job.f.t.keyboard.Press(key::kEsc);
  const auto format = MakeFormat({.type = "Comparison", .across = 3, .down = 4});
  const auto lines = job.Print(format, UniformSet(format, 2, {1, 2, 1, 3, kGreater, 1}));
  // Index 66 + 2 is page 2's label line; the underscores start at column 50, as on an addition
  // page.
  EXPECT_EQ(lines[66 + 2], "      C-2    <, =, or >" + std::string(26, ' ') + std::string(27, '_'));
}

// One problem in the first column; the pads stand one-digit numbers under or
// over the right-hand digit of two-digit ones, and remainders over the right
// end of their denominators.
TEST(PrintWorksheets, Pads) {
  struct Case {
    const char* what;
    std::array<std::int16_t, 4> digits;
    TestProblem problem;
    std::vector<std::string> keys;
    std::vector<std::string> lines;
  } const cases[] = {
      {"one-digit numerators over two-digit denominators",
       {1, 1, 2, 2},
       {3, 12, 5, 14, 1, 1},
       {"N", key::kEsc},
       {"        3    5", "       -- + -- =", "       12   14"}},
      {"two-digit numerators over one-digit denominators",
       {2, 2, 1, 1},
       {12, 3, 45, 7, 1, 1},
       {"N", "N", "N", key::kEsc},
       {"       12   45", "       -- + -- =", "        3    7"}},
      {"one-digit remainder over a two-digit denominator",
       {2, 2, 2, 2},
       {25, 12, 47, 15, 1, 1},
       {"N", "Y", "Y", key::kEsc},
       {"         1      2", "      2 -- + 3 -- =", "        12     15"}},
      {"two-digit remainders",
       {2, 2, 2, 2},
       {99, 40, 99, 40, 1, 1},
       {"N", "Y", "Y", key::kEsc},
       {"        19     19", "      2 -- + 2 -- =", "        40     40"}},
      {"remainder 0 prints plain on a mixed side",
       {1, 1, 1, 1},
       {6, 3, 7, 2, 1, 1},
       {"N", "Y", "Y", key::kEsc},
       {"       6     1", "       - + 3 - =", "       3     2"}},
      {"missing number: a five-digit answer over its bar, right-aligned",
       {2, 2, 2, 2},
       {99, 98, 99, 97, 19305, 9506},
       {"Y", key::kEsc},
       {"       99        19305", "       -- + -- = -----", "       98   97    9506"}},
  };
  // Only the first 29 columns, right-trimmed, are compared: the first problem of the row. In the
  // last case 99/98 + 99/97 gives 99·97 + 99·98 = 19305 over 98·97 = 9506.
  for (const Case& c : cases) {
    Job job;
    for (const auto& k : c.keys) job.f.t.keyboard.Press(k);
    const auto format =
        MakeFormat({.type = "Addition", .across = 3, .down = 3, .digits = c.digits});
    const auto lines = job.Print(format, UniformSet(format, 1, c.problem));
    ASSERT_EQ(lines.size(), 66u) << c.what;
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(TrimRight(lines[5 + i].substr(0, 29)), c.lines[i]) << c.what << " line " << i + 1;
    }
  }
}

TEST(PrintWorksheets, AFullJobEndsWithTheAnswersAndAClosedPrintArea) {
  Job job;
  // Enter at the answer prompt prints the answers: two worksheet pages of 66 lines and, for down
  // 4, two 22-line answer pages.
  job.f.t.keyboard.Press({"n", key::kEnter});
  const auto format = MakeFormat({.type = "Division", .across = 3, .down = 4});
  const auto lines = job.Print(format, UniformSet(format, 2, {1, 2, 1, 3, 3, 2}));
  ASSERT_EQ(lines.size(), 2u * 66u + 2u * 22u);
  EXPECT_EQ(lines[132 + 2], "     ANSWER SHEET  D-1");
  EXPECT_EQ(lines[154 + 2], "     ANSWER SHEET  D-2");
  // Answer lines start at index 4 of an answer page, one answer for each problem across.
  EXPECT_EQ(lines[132 + 4], "     3/2                     3/2                     3/2");
  EXPECT_EQ(job.f.printer.jobs.size(), 1u);
  EXPECT_FALSE(job.f.printer.inJob);
  // After the job the print area, rows 16 to 24 from column 3, is blanked in 0 on 7, while the
  // row-25 status text stays.
  for (int row = 16; row <= 24; ++row) {
    EXPECT_EQ(TextAt(job.f.t.screen, row, 3, 25), std::string(25, ' ')) << row;
    EXPECT_TRUE(ColorsAre(job.f.t.screen, row, 3, 25, 0, 7)) << row;
  }
  EXPECT_EQ(TextAt(job.f.t.screen, 25, 31, 19), "waiting for printer");
}

// Printer failures while the worksheet pages print.
TEST(PrintWorksheets, ARepeatedStepPrintsTheSamePages) {
  const auto format = MakeFormat({.type = "Addition", .across = 3, .down = 5});
  const auto set = UniformSet(format, 2, kProper);
  Job clean;
  clean.f.t.keyboard.Press({"N", key::kEnter});
  // A run with no failure gives the lines that every failing run must match exactly: a retried
  // step neither loses nor repeats output.
  const auto expected = clean.Print(format, set);

  struct Case {
    int afterLines;
    int code;
  } const cases[] = {{0, failure_code::kOutOfPaper},     // the first header line
                     {3, failure_code::kDeviceFault},    // the label line
                     {6, failure_code::kOutOfPaper},     // a row of problems
                     {10, failure_code::kDeviceFault},   // an empty line behind a row
                     {65, failure_code::kOutOfPaper},    // the end of a page
                     {140, failure_code::kOutOfPaper}};  // an answer page
  for (const Case& c : cases) {
    Job job;
    job.f.printer.when = AfterLines(c.afterLines);
    job.f.printer.code = c.code;
    // Two failures in a row bring up the dialog twice; "a" and Down each retry once.
    job.f.printer.times = 2;
    // An extended key is one key to the dialog; its scan code is left over
    // for the next read.
    const bool answers = c.afterLines >= 132;
    // From 132 lines on, the answer pages are printing, so Enter at the answer prompt comes before
    // the two dialog keys.
    if (answers) {
      job.f.t.keyboard.Press({"N", key::kEnter, "a", key::kDown});
    } else {
      job.f.t.keyboard.Press({"N", "a", key::kDown, key::kEnter});
    }
    EXPECT_EQ(job.Print(format, set), expected) << c.afterLines;
    const std::vector<std::string> shown =
        answers ? std::vector<std::string>{kAsShown, kAnswers, kNotReady, kNotReady}
                : std::vector<std::string>{kAsShown, kNotReady, kNotReady, kAnswers};
    EXPECT_EQ(job.shown, shown) << c.afterLines;
  }
}

TEST(PrintWorksheets, EscInThePrinterDialogStopsTheJob) {
  struct Case {
    const char* what;
    std::function<bool(const std::string&, std::string_view)> when;
    std::size_t lines;  // printed before the job stopped
    std::string lastLine;
  } const cases[] = {
      {"first header line of page 2", AfterLines(66), 66, ""},
      {"label line: the job stops behind the first move", Sending("A-1"), 4, "     "},
      // The move that ends line 1 fails whole: line 1 stays without its end.
      {"the move to a problem's column", Sending("\r\n     "), 6, ThreeAcross("  1   7 ")},
      {"an item behind the move: the job stops at the next move", AfterLines(6), 7,
       "     - + - =" + std::string(15, ' ')},
      {"numerator line of two plain fractions", Sending(" 7 "), 6, "       1  "},
      {"an empty line behind a row", AfterLines(12), 12, ""},
  };
  for (const Case& c : cases) {
    Job job;
    job.f.printer.when = c.when;
    job.f.t.keyboard.Press({"N", key::kEsc});
    const auto format = MakeFormat({.type = "Addition", .across = 3, .down = 4});
    const auto lines = job.Print(format, UniformSet(format, 2, {1, 2, 7, 9, 23, 18}));
    // Only what reached the paper before Esc counts. The cases show whether the failing step's own
    // text is lost and whether the job stops at once or at the next move.
    ASSERT_EQ(lines.size(), c.lines) << c.what;
    EXPECT_EQ(lines.back(), c.lastLine) << c.what;
    // No answer prompt; the dialog and the box are gone.
    EXPECT_EQ(job.shown, (std::vector<std::string>{kAsShown, kNotReady})) << c.what;
    EXPECT_TRUE(job.f.t.keyboard.Empty()) << c.what;
    EXPECT_EQ(TextAt(job.f.t.screen, 17, 3, 25), std::string(25, ' ')) << c.what;
    EXPECT_EQ(job.f.printer.jobs.size(), 1u) << c.what;
  }
}

TEST(PrintWorksheets, NoCheckBehindTheNumeratorLineOfAMixedOrMissingNumberProblem) {
  struct Case {
    const char* what;
    std::vector<std::string> keys;
    TestProblem problem;
    std::string failing;
    std::string lastLine;
  } const cases[] = {
      // The job goes on to the move to the second problem, and stops there.
      {"mixed",
       {"N", "Y", key::kEsc},
       {7, 3, 1, 9, 22, 9},
       " 1 ",
       "         1" + std::string(16, ' ')},
      {"missing number",
       {"Y", key::kEsc},
       {1, 2, 1, 3, 5, 6},
       " 5 ",
       "       1" + std::string(18, ' ')},
  };
  for (const Case& c : cases) {
    Job job;
    // The failing send is part of the first problem's numerator line; Esc there does not stop the
    // job until the move to the second problem, which is why only one failure is counted.
    job.f.printer.when = Sending(c.failing);
    for (const auto& k : c.keys) job.f.t.keyboard.Press(k);
    const auto format = MakeFormat({.type = "Addition", .across = 3, .down = 3});
    const auto lines = job.Print(format, UniformSet(format, 1, c.problem));
    ASSERT_EQ(lines.size(), 6u) << c.what;
    EXPECT_EQ(lines[5], c.lastLine) << c.what;
    EXPECT_EQ(job.f.printer.failures, 1) << c.what;
  }
}

TEST(PrintWorksheets, EscAtTheEndOfAPageIsForgotten) {
  Job job;
  job.f.printer.when = AfterLines(62);  // among page 1's five end lines (down 7)
  job.f.t.keyboard.Press({"N", key::kEsc, key::kEsc});
  const auto format = MakeFormat({.type = "Addition", .across = 3, .down = 7});
  const auto lines = job.Print(format, UniformSet(format, 2, kProper));
  // Esc at a page end costs only the failed line, 2 × 66 − 1 lines in all. The second Esc is then
  // read by the answer prompt, so no answers print.
  EXPECT_EQ(lines.size(), 2u * 66u - 1u);
  EXPECT_EQ(job.shown, (std::vector<std::string>{kAsShown, kNotReady, kAnswers}));
}

TEST(PrintWorksheets, DeviceUnavailableGivesUpOnAnyKey) {
  Job job;
  job.f.printer.when = AfterLines(6);
  job.f.printer.code = failure_code::kDeviceUnavailable;
  // With a device-unavailable code any key gives up, so Enter is taken by the dialog rather than
  // retrying; 7 lines are printed and no key is left.
  job.f.t.keyboard.Press({"N", key::kEnter});
  const auto format = MakeFormat({.type = "Addition", .across = 3, .down = 3});
  EXPECT_EQ(job.Print(format, UniformSet(format, 1, kProper)).size(), 7u);
  EXPECT_EQ(job.f.printer.failures, 1);
  EXPECT_TRUE(job.f.t.keyboard.Empty());
}

TEST(PrintWorksheets, AnUnknownFailureEndsTheProgram) {
  Job job;
  job.f.printer.when = AfterLines(6);
  job.f.printer.code = failure_code::kDeviceTimeout;
  std::string dialog;
  // The hook is replaced to catch the dialog text at each key read, after "x" and Esc have both
  // been shown that dialog.
  job.f.t.keyboard.onKey = [&] { dialog = TextAt(job.f.t.screen, 18, 10, 22); };
  job.f.t.keyboard.Press({"N", "x", key::kEsc});
  const auto format = MakeFormat({.type = "Addition", .across = 3, .down = 3});
  EXPECT_THROW(job.Print(format, UniformSet(format, 1, kProper)), ProgramEnd);
  EXPECT_EQ(dialog, "An unanticipated error");
  // What was printed is handed to the port as a finished job.
  EXPECT_EQ(job.f.printer.jobs.size(), 1u);
}

TEST(PrintWorksheets, APrinterThatCannotFinishTheJob) {
  for (bool retry : {true, false}) {
    Job job;
    job.f.printer.FailOn(PrinterOp::kEndJob, failure_code::kDeviceFault);
    // "r" retries the job's end and the finished job is recorded; Esc gives it up and no job is
    // handed over. Either way the box is blanked.
    job.f.t.keyboard.Press({"N", key::kEsc, retry ? "r" : key::kEsc});
    const auto format = MakeFormat({.type = "Addition", .across = 3, .down = 3});
    job.Print(format, UniformSet(format, 1, kProper));
    EXPECT_EQ(job.shown, (std::vector<std::string>{kAsShown, kAnswers, kNotReady}));
    EXPECT_EQ(job.f.printer.jobs.size(), retry ? 1u : 0u);
    EXPECT_EQ(TextAt(job.f.t.screen, 17, 3, 25), std::string(25, ' '));
  }
}

TEST(PrintWorksheets, APrinterThatCannotBeOpenedPrintsNothing) {
  Job job;
  job.f.printer.FailOn(PrinterOp::kBeginJob, failure_code::kDeviceUnavailable);
  // With a device-unavailable code at the job's start, "x" gives up at once: only two keys are
  // read, and nothing reaches the printer.
  job.f.t.keyboard.Press({"N", "x"});
  const auto format = MakeFormat({.type = "Addition", .across = 3, .down = 3});
  job.Print(format, UniformSet(format, 1, kProper));
  EXPECT_TRUE(job.f.printer.jobs.empty());
  EXPECT_TRUE(job.f.printer.bytes.empty());
  EXPECT_EQ(job.shown.size(), 2u);
  EXPECT_EQ(TextAt(job.f.t.screen, 19, 3, 25), std::string(25, ' '));
}

}  // namespace
