#include "generate/generate_problems.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "problems/job_problems.h"
#include "problems/problem_core.h"
#include "screen/keys.h"
#include "screen/text_screen.h"
#include "testkit/print_origins.h"
#include "testkit/test_machine.h"

namespace {
WorksheetFormat OneDigitFormat(const std::string& type) {
  WorksheetFormat format;
  format.problemType = type;
  format.acrossCount = 5;
  format.downCount = 10;
  for (std::size_t k = 1; k <= 4; ++k) {
    format.digits[k] = 1;
    format.ranges[k] = NumberRange{"1", "9"};
  }
  return format;
}

const std::string kPagesPrompt = "Input the number of pages to print (max of 5): ";

class GenerateProblemsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    t.screen.SetColors(0, 7);
    t.screen.ClearScreen();
  }
  TestMachine t;
};

TEST_F(GenerateProblemsTest, PagesPromptTakesOnlyOneToFive) {
  std::vector<std::string> rowsAtKeys;
  std::vector<bool> promptColors;
  t.keyboard.onKey = [&] {
    rowsAtKeys.push_back(RowText(t.screen, 25));
    promptColors.push_back(ColorsAre(t.screen, 23, 18, 47, 0, 7));
  };
  t.clock.seconds = 47100.25;
  t.keyboard.Press({"0", "6", "A", key::kEnter, key::kEsc, "5", key::kEsc});
  GenerateProblems(t.m, OneDigitFormat("Addition"), TestPrintOrigin());

  // Six refused keys, "5", then Esc at the print prompt; the prompt stood
  // throughout on a blank row 25 of black on blue.
  ASSERT_EQ(promptColors.size(), 7u);
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_TRUE(promptColors[i]) << i;
    EXPECT_EQ(rowsAtKeys[i], std::string(80, ' '));
  }
  EXPECT_TRUE(ColorsAre(t.screen, 25, 1, 80, 3, 1));

  EXPECT_EQ(TextAt(t.screen, 19, 36, 5), "Pages");
  EXPECT_TRUE(ColorsAre(t.screen, 19, 36, 5, 0, 3));
  EXPECT_EQ(TextAt(t.screen, 20, 37, 3), " 5 ");
  EXPECT_TRUE(ColorsAre(t.screen, 20, 37, 3, 1, 3));
  EXPECT_EQ(TextAt(t.screen, 18, 33, 1), "\xDA");
  // The prompt is erased (its start lies under the print prompt's shadow).
  EXPECT_EQ(TextAt(t.screen, 23, 30, 50), std::string(50, ' '));
  // One seed for the whole job, from the time of day with its fraction.
  ASSERT_EQ(t.random.seeds.size(), 1u);
  EXPECT_EQ(t.random.seeds[0], 47100250000u);
  // Esc at the print prompt prints nothing and gives the print area back.
  EXPECT_TRUE(t.printer.bytes.empty());
  EXPECT_TRUE(ColorsAre(t.screen, 16, 3, 25, 0, 7));
  EXPECT_EQ(TextAt(t.screen, 16, 3, 25), std::string(25, ' '));
}

TEST_F(GenerateProblemsTest, PromptAfterThePagesAsked) {
  std::string promptText;
  int keys = 0;
  t.keyboard.onKey = [&] {
    if (++keys == 1) promptText = TextAt(t.screen, 23, 18, static_cast<int>(kPagesPrompt.size()));
  };
  t.keyboard.Press({"2", key::kEsc});
  GenerateProblems(t.m, OneDigitFormat("Division"), TestPrintOrigin());
  EXPECT_EQ(promptText, kPagesPrompt);
  EXPECT_EQ(TextAt(t.screen, 20, 37, 3), " 2 ");
}

// Records row 25 whenever the screen is shown without a key being read.
class RowRecorder : public Display {
 public:
  explicit RowRecorder(const TextScreen& screen) : screen_(screen) {}
  void Present() override {
    rows.push_back(RowText(screen_, 25));
    colors.push_back(ColorsAre(screen_, 25, 1, 80, 1, 3));
  }
  std::vector<std::string> rows;
  std::vector<bool> colors;

 private:
  const TextScreen& screen_;
};

TEST_F(GenerateProblemsTest, ShowsThePleaseWaitLineWhileDrawing) {
  RowRecorder recorder(t.screen);
  Machine m{t.screen, t.keyboard, recorder, t.clock, t.random, t.disk, t.printer};
  t.keyboard.Press({"1", key::kEsc});
  GenerateProblems(m, OneDigitFormat("Subtraction"), TestPrintOrigin());
  ASSERT_FALSE(recorder.rows.empty());
  EXPECT_EQ(recorder.rows[0], std::string(21, ' ') + "PLEASE WAIT WHILE PROBLEMS ARE PREPARED" +
                                  std::string(20, ' '));
  EXPECT_TRUE(recorder.colors[0]);
}

TEST_F(GenerateProblemsTest, PrintPromptStandsLeftForCreateAndRightForView) {
  for (std::int16_t origin : {std::int16_t{1}, std::int16_t{2}}) {
    TestMachine local;
    std::string corner;
    int keys = 0;
    local.keyboard.onKey = [&] {
      if (++keys == 2) corner = TextAt(local.screen, 16, origin == 1 ? 3 : 50, 1);
    };
    local.keyboard.Press({"1", "x", key::kEsc});
    GenerateProblems(local.m, OneDigitFormat("Comparison"), TestPrintOrigin(origin));
    EXPECT_EQ(corner, "\xDA") << origin;
  }
}

TEST_F(GenerateProblemsTest, EnterAtThePrintPromptHandsTheJobToPrinting) {
  // Printing's first question stands in the print box of the origin's side:
  // column 3 + 3 from the Create flow, column 50 + 3 from the format view.
  for (std::int16_t origin : {std::int16_t{1}, std::int16_t{2}}) {
    TestMachine local;
    std::string question;
    int keys = 0;
    local.keyboard.onKey = [&] {
      if (++keys == 3) question = TextAt(local.screen, 17, origin == 1 ? 6 : 53, 20);
    };
    local.keyboard.Press({"1", key::kEnter, "Y"});
    try {
      GenerateProblems(local.m, OneDigitFormat("Addition"), TestPrintOrigin(origin));
    } catch (const ScriptExhausted&) {
      // The answer sheet waits for its paper.
    }
    EXPECT_EQ(question, "Print as shown Y/N ?") << origin;
    EXPECT_FALSE(local.printer.bytes.empty()) << origin;
  }
}

TEST_F(GenerateProblemsTest, RefusesAFormatThatBreaksTheRulesBeforeAskingAnything) {
  struct Case {
    const char* what;
    std::size_t number;
    NumberRange range;
    const char* type;
  };
  const Case cases[] = {
      {"zero denominator", 3, {"0", "0"}, "Division"},
      {"missing denominator", 4, {"", ""}, "Addition"},
      {"minimum above maximum", 2, {"8", "2"}, "Multiplication"},
      {"no positive difference", 1, {"1", "1"}, "Subtraction"},
  };
  for (const Case& c : cases) {
    TestMachine local;
    local.screen.SetColors(0, 7);
    local.screen.ClearScreen();
    WorksheetFormat format = OneDigitFormat(c.type);
    format.ranges[c.number] = c.range;
    if (std::string(c.type) == "Subtraction") format.ranges[4] = NumberRange{"1", "1"};
    std::string message;
    bool red = false;
    local.keyboard.onKey = [&] {
      message = RowText(local.screen, 25);
      red = ColorsAre(local.screen, 25, 1, 80, 7, 4);
    };
    local.keyboard.Press(key::kEnter);
    GenerateProblems(local.m, format, TestPrintOrigin());
    EXPECT_EQ(message,
              "  This format holds invalid ranges or layout and cannot be printed (press a key)")
        << c.what;
    EXPECT_TRUE(red) << c.what;
    EXPECT_TRUE(local.keyboard.Empty()) << c.what;
    EXPECT_TRUE(local.random.seeds.empty()) << c.what;
    EXPECT_TRUE(local.printer.bytes.empty()) << c.what;
    EXPECT_EQ(RowText(local.screen, 23), std::string(80, ' ')) << c.what;
    EXPECT_TRUE(ColorsAre(local.screen, 25, 1, 80, 3, 1)) << c.what;
  }
}

TEST_F(GenerateProblemsTest, RefusesChoicesTheRangesCannotKeep) {
  // KALVOR2.INI asks for unlike denominators; both denominators are fixed at
  // 3. The refusal names the conflict before the pages are asked.
  WorksheetFormat format = OneDigitFormat("Addition");
  format.ranges[3] = format.ranges[4] = NumberRange{"3", "3"};
  t.m.jobSettings.choices.denominators = DenominatorChoice::kUnlike;
  std::string message;
  bool red = false;
  t.keyboard.onKey = [&] {
    message = RowText(t.screen, 25);
    red = ColorsAre(t.screen, 25, 1, 80, 7, 4);
  };
  t.keyboard.Press(key::kEnter);
  GenerateProblems(t.m, format, TestPrintOrigin());
  const std::string expected = "  denominators fixed at 3 cannot be unlike (press a key)";
  EXPECT_EQ(message, expected + std::string(80 - expected.size(), ' '));
  EXPECT_TRUE(red);
  EXPECT_TRUE(t.keyboard.Empty());
  EXPECT_TRUE(t.random.seeds.empty());
  EXPECT_TRUE(t.printer.bytes.empty());
  EXPECT_EQ(RowText(t.screen, 23), std::string(80, ' '));
  EXPECT_TRUE(ColorsAre(t.screen, 25, 1, 80, 3, 1));
}

TEST_F(GenerateProblemsTest, RefusesDistinctProblemsThePagesAskedForOutnumber) {
  // Numerators 1-2 over 2-3 allow 16 different problems; KALVOR2.INI asks
  // for distinct ones, and one page of 5 x 10 needs 50. The refusal comes
  // once the pages are known, before anything is drawn or printed.
  WorksheetFormat format = OneDigitFormat("Addition");
  format.ranges[1] = format.ranges[2] = NumberRange{"1", "2"};
  format.ranges[3] = format.ranges[4] = NumberRange{"2", "3"};
  t.m.jobSettings.choices.distinct = true;
  std::string message;
  bool red = false;
  t.keyboard.onKey = [&] {
    if (RowText(t.screen, 25).find("press a key") == std::string::npos) return;
    message = RowText(t.screen, 25);
    red = ColorsAre(t.screen, 25, 1, 80, 7, 4);
  };
  t.keyboard.Press({"1", key::kEnter});
  GenerateProblems(t.m, format, TestPrintOrigin());
  const std::string expected =
      "  the ranges allow only 16 different problems, 50 are needed (press a key)";
  EXPECT_EQ(message, expected + std::string(80 - expected.size(), ' '));
  EXPECT_TRUE(red);
  EXPECT_TRUE(t.keyboard.Empty());
  EXPECT_TRUE(t.random.seeds.empty());
  EXPECT_TRUE(t.printer.bytes.empty());
  EXPECT_TRUE(ColorsAre(t.screen, 25, 1, 80, 3, 1));
}

TEST_F(GenerateProblemsTest, TheScreensJobKeepsTheChoicesAndWorksTheAnswers) {
  // Like denominators, proper fractions and worked answers from KALVOR2.INI:
  // each worked line starts with its problem as printed, "a/b + c/d".
  t.m.jobSettings = {.choices = {.denominators = DenominatorChoice::kLike, .properOnly = true},
                     .answers = AnswerStyle::kWorked};
  // One page; Enter to print; "N" to "Print as shown"; no mixed question (no
  // improper fraction); Enter at the answer prompt.
  t.keyboard.Press({"1", key::kEnter, "N", key::kEnter});
  GenerateProblems(t.m, OneDigitFormat("Addition"), TestPrintOrigin());
  int worked = 0;
  for (const std::string& line : SplitPrintedLines(t.printer.bytes)) {
    const std::size_t dot = line.find(".  ");
    if (line.rfind("     ", 0) != 0 || dot == std::string::npos || line[5] == ' ') continue;
    int n1 = 0, d1 = 0, n2 = 0, d2 = 0;
    ASSERT_EQ(std::sscanf(line.c_str() + dot + 3, "%d/%d + %d/%d", &n1, &d1, &n2, &d2), 4) << line;
    EXPECT_EQ(d1, d2) << line;
    EXPECT_LT(n1, d1) << line;
    EXPECT_LT(n2, d2) << line;
    ++worked;
  }
  EXPECT_EQ(worked, 50);
}

TEST_F(GenerateProblemsTest, EveryJobReadsTheSettingsAgain) {
  // KALVOR2.INI edited since the start: the job takes what it says now.
  int reads = 0;
  t.m.readJobSettings = [&] {
    ++reads;
    return JobSettings{.choices = {.denominators = DenominatorChoice::kLike, .properOnly = true},
                       .answers = AnswerStyle::kWorked};
  };
  t.keyboard.Press({"1", key::kEnter, "N", key::kEnter});
  GenerateProblems(t.m, OneDigitFormat("Addition"), TestPrintOrigin());
  EXPECT_EQ(reads, 1);
  EXPECT_EQ(t.m.jobSettings.answers, AnswerStyle::kWorked);
  int worked = 0;
  for (const std::string& line : SplitPrintedLines(t.printer.bytes)) {
    const std::size_t dot = line.find(".  ");
    if (line.rfind("     ", 0) != 0 || dot == std::string::npos || line[5] == ' ') continue;
    int n1 = 0, d1 = 0, n2 = 0, d2 = 0;
    ASSERT_EQ(std::sscanf(line.c_str() + dot + 3, "%d/%d + %d/%d", &n1, &d1, &n2, &d2), 4) << line;
    EXPECT_EQ(d1, d2) << line;
    ++worked;
  }
  EXPECT_EQ(worked, 50);
}

TEST_F(GenerateProblemsTest, SettingsThatCannotBeReadRefuseTheJobOnRow25) {
  struct Case {
    std::string fault;  // as the reader says it
    std::string shown;  // row 25, without its padding
  };
  const Case cases[] = {
      {"KALVOR2.INI line 4: unknown key \"colour\"",
       "  KALVOR2.INI line 4: unknown key \"colour\" (press a key)"},
      // Cut to the row, a character code page 437 lacks as "?".
      {"cannot set up the printer: the device /dev/usb/lp0 \u20AC cannot be opened: Permission "
       "denied",
       "  cannot set up the printer: the device /dev/usb/lp0 ? cannot b... (press a key)"},
  };
  for (const Case& c : cases) {
    TestMachine m;
    m.m.jobSettings.answers = AnswerStyle::kWorked;
    m.m.readJobSettings = [&]() -> JobSettings { throw std::runtime_error(c.fault); };
    std::string message;
    bool red = false;
    m.keyboard.onKey = [&] {
      message = RowText(m.screen, 25);
      red = ColorsAre(m.screen, 25, 1, 80, 7, 4);
    };
    m.keyboard.Press(key::kEnter);
    GenerateProblems(m.m, OneDigitFormat("Addition"), TestPrintOrigin());
    EXPECT_EQ(message, c.shown + std::string(80 - c.shown.size(), ' '));
    EXPECT_TRUE(red);
    EXPECT_TRUE(m.keyboard.Empty());
    EXPECT_TRUE(m.random.seeds.empty());
    EXPECT_TRUE(m.printer.bytes.empty());
    // The settings of the last job stay until a reading succeeds.
    EXPECT_EQ(m.m.jobSettings.answers, AnswerStyle::kWorked);
    EXPECT_TRUE(ColorsAre(m.screen, 25, 1, 80, 3, 1));
  }
}

TEST(DrawProblemsPages, PagesOfOneJobDiffer) {
  // One seed per job: the five pages continue the stream instead of
  // repeating the first page.
  TestRandom random;
  random.Seed(47100250000u);
  ProblemSet set;
  DrawProblems(OneDigitFormat("Addition"), 5, random, set);
  for (std::size_t p = 1; p <= 5; ++p) {
    for (std::size_t q = p + 1; q <= 5; ++q) {
      EXPECT_NE(set.tables[1][p], set.tables[1][q]) << p << " " << q;
    }
  }
}
}  // namespace
