// Worked answers on the classic answer pages: one numbered line per problem
// in reading order, the working in slash form, long lines broken behind
// " = ", 66-line pages under the answer header; the worksheet pages and the
// plain answers stay as they were.
#include "print/worked_answers.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "print/print_worksheets.h"
#include "print_test_support.h"
#include "problems/job_problems.h"
#include "problems/problem_core.h"
#include "screen/keys.h"
#include "testkit/print_origins.h"

namespace {

const std::string kDivide(1, '\xF6');

TEST(WorkedAnswers, ALongLineBreaksOnlyBehindAnEqualsSign) {
  // Built here: 14 steps of "12/25 x 75/20" (13 characters), far longer
  // than one line.
  const std::vector<std::string> pieces(14, "12/25 x 75/20");
  std::string text = "12/25 x 75/20";
  for (int i = 0; i < 13; ++i) text += " = 12/25 x 75/20";
  const std::vector<std::string> lines = WorkedAnswerLines(17, pieces);
  ASSERT_GE(lines.size(), 3U);
  EXPECT_EQ(lines[0].substr(0, 17), "     17.  12/25 x");
  std::string joined;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_LE(lines[i].size(), 79U) << i;
    if (i + 1 < lines.size()) {
      EXPECT_EQ(lines[i].substr(lines[i].size() - 2), " =") << i;
      // The break comes only where the next piece, and the " =" behind it,
      // would not fit.
      EXPECT_GT(lines[i].size() + 1 + 13 + 2, 79U) << i;
    }
    if (i > 0) {
      EXPECT_EQ(lines[i].substr(0, 13), std::string(13, ' ')) << "indented: " << i;
      EXPECT_NE(lines[i][13], ' ') << i;
    }
    joined += i == 0 ? lines[i].substr(10) : " " + lines[i].substr(13);
  }
  EXPECT_EQ(joined, text);
  // A short one stays on one line.
  EXPECT_EQ(WorkedAnswerLines(3, {"1/4 + 1/4", "2/4", "1/2"}),
            std::vector<std::string>{"     3.  1/4 + 1/4 = 2/4 = 1/2"});
}

TEST(WorkedAnswers, EveryDrawnLineFitsThePage) {
  // Two-digit numbers everywhere make the longest working; every type, every
  // printed form, and one-digit numbers over two-digit ones for comparison.
  const std::array<std::int16_t, 4> shapes[] = {{2, 2, 2, 2}, {1, 1, 2, 2}, {2, 2, 1, 1}};
  const char* types[] = {"Addition", "Subtraction", "Multiplication", "Division", "Comparison"};
  const JobLook forms[] = {{}, {.mixedLeft = true, .mixedRight = true}, {.missingNumber = true}};
  TestRandom random;
  random.Seed(11);
  int lines = 0;
  for (const auto& digits : shapes) {
    for (const char* type : types) {
      const auto format = MakeFormat({.type = type, .across = 5, .down = 10, .digits = digits});
      ProblemSet set;
      for (int round = 0; round < 6; ++round) {
        DrawProblems(format, 5, random, set);
        for (const JobLook& form : forms) {
          if (form.missingNumber && std::string(type) == "Comparison") continue;
          for (int page = 1; page <= 5; ++page) {
            const auto answers = WorkedAnswerPage(format, set, page, form);
            ASSERT_EQ(answers.size(), 50U);
            for (const auto& answer : answers) {
              for (std::size_t i = 0; i < answer.size(); ++i) {
                ++lines;
                ASSERT_LE(answer[i].size(), 79U) << answer[i];
                if (i + 1 < answer.size()) {
                  ASSERT_EQ(answer[i].substr(answer[i].size() - 2), " =") << answer[i];
                }
              }
            }
          }
        }
      }
    }
  }
  EXPECT_GT(lines, 50000);
}

// A job of the format and problems with worked answers; returns its lines.
struct WorkedJob {
  FailingMachine f;
  std::vector<std::string> Run(const WorksheetFormat& format, const ProblemSet& set,
                               JobLook choices) {
    RunPrintJob(f.m, format, set, TestPrintOrigin(), choices);
    return JobLines(f.printer);
  }
};

JobLook Worked(bool mixedLeft = false, bool missing = false) {
  return {.missingNumber = missing,
          .mixedLeft = mixedLeft,
          .answers = AnswerSheetChoice::kPrint,
          .answerStyle = AnswerStyle::kWorked};
}

TEST(WorkedAnswers, OneNumberedLinePerProblemAfterTheWorksheetPages) {
  const auto format = MakeFormat({.type = "Addition", .across = 3, .down = 3});
  const ProblemSet set =
      RowSet(format, 2, {{3, 2, 2, 3, 13, 6}, {1, 4, 1, 6, 5, 12}, {5, 6, 7, 6, 2, 1}});
  WorkedJob worked;
  const auto lines = worked.Run(format, set, Worked(true));
  WorkedJob plain;
  JobLook plainChoices = Worked(true);
  plainChoices.answerStyle = AnswerStyle::kPlain;
  const auto plainLines = plain.Run(format, set, plainChoices);

  // Two worksheet pages, as with plain answers, then one 66-line page of
  // answers for each.
  ASSERT_EQ(lines.size(), 66U * 2 + 66U * 2);
  for (std::size_t i = 0; i < 132; ++i) ASSERT_EQ(lines[i], plainLines[i]) << i;
  const std::vector<std::string> page1(lines.begin() + 132, lines.begin() + 198);
  EXPECT_EQ(page1[0], "");
  EXPECT_EQ(page1[1], "");
  EXPECT_EQ(page1[2], "     ANSWER SHEET  A-1");
  EXPECT_EQ(page1[3], "");
  EXPECT_EQ(page1[4], "     1.  1 1/2 + 2/3 = 3/2 + 2/3 = 9/6 + 4/6 = 13/6 = 2 1/6");
  EXPECT_EQ(page1[5], "     2.  1/4 + 1/6 = 3/12 + 2/12 = 5/12");
  EXPECT_EQ(page1[6], "     3.  5/6 + 7/6 = 12/6 = 2");
  // The rest of the first row and the two rows below repeat the last problem.
  EXPECT_EQ(page1[12], "     9.  5/6 + 7/6 = 12/6 = 2");
  for (std::size_t i = 13; i < 66; ++i) EXPECT_EQ(page1[i], "") << i;
  EXPECT_EQ(lines[198 + 2], "     ANSWER SHEET  A-2");
  EXPECT_EQ(lines[198 + 4], "     1.  5/6 + 7/6 = 12/6 = 2");
}

TEST(WorkedAnswers, SignsAsTheWorksheetPrintsThem) {
  struct Case {
    const char* type;
    TestProblem problem;
    bool missing;
    std::string line;
  };
  const Case cases[] = {
      {"Comparison",
       {2, 3, 3, 5, kGreater, 1},
       false,
       "     1.  2/3 ? 3/5:  10/15 > 9/15,  so 2/3 > 3/5"},
      {"Division",
       {2, 3, 4, 5, 5, 6},
       false,
       "     1.  2/3 " + kDivide + " 4/5 = 2/3 x 5/4 = (2 x 5)/(3 x 4) = 10/12 = 5/6"},
      {"Multiplication",
       {2, 4, 2, 4, 1, 4},
       false,
       "     1.  2/4 x 2/4 = (2 x 2)/(4 x 4) = 4/16 = 1/4"},
      {"Addition",
       {2, 3, 1, 6, 5, 6},
       true,
       "     1.  2/3 + ?/6 = 5/6:  ?/6 = 5/6 - 2/3 = 5/6 - 4/6 ="},
  };
  for (const Case& c : cases) {
    const auto format = MakeFormat({.type = c.type, .across = 3, .down = 3});
    WorkedJob job;
    const auto lines = job.Run(format, UniformSet(format, 1, c.problem), Worked(false, c.missing));
    ASSERT_EQ(lines.size(), 132U) << c.type;
    EXPECT_EQ(lines[66 + 4], c.line) << c.type;
  }
}

TEST(WorkedAnswers, ProblemsThatOverfillASheetGoOnTheNextUnderTheSameHeader) {
  // 5 x 10 division problems of two lines each: 100 lines, more than the 62
  // below one header. Each problem stays whole on one sheet.
  const auto format =
      MakeFormat({.type = "Division", .across = 5, .down = 10, .digits = {2, 2, 2, 2}});
  const ProblemSet set = UniformSet(format, 1, {97, 89, 83, 79, 7663, 7387});
  WorkedJob job;
  const auto lines = job.Run(format, set, Worked());
  ASSERT_EQ(lines.size(), 66U + 66U * 2);
  const std::vector<std::string> answers(lines.begin() + 66, lines.end());
  EXPECT_EQ(answers[2], "     ANSWER SHEET  D-1");
  EXPECT_EQ(answers[66 + 2], "     ANSWER SHEET  D-1");
  int numbered = 0;
  for (std::size_t i = 0; i < answers.size(); ++i) {
    EXPECT_LE(answers[i].size(), 79U) << i;
    if (answers[i].rfind("     ", 0) == 0 && answers[i].size() > 6 && answers[i][5] != ' ' &&
        answers[i].find(".  ") != std::string::npos &&
        answers[i].find("ANSWER") == std::string::npos) {
      ++numbered;
      // Its continuation is the next line, on the same sheet.
      ASSERT_LT(i % 66 + 1, 66U) << i;
      EXPECT_EQ(answers[i + 1].substr(0, 13), std::string(13, ' ')) << i;
    }
  }
  EXPECT_EQ(numbered, 50);
  EXPECT_EQ(answers[4].substr(0, 9), "     1.  ");
  EXPECT_EQ(answers[66 + 4].substr(0, 10), "     32.  ");
}

TEST(WorkedAnswers, NoAnswerPagesWhenTheyAreNotWanted) {
  const auto format = MakeFormat({.type = "Addition", .across = 3, .down = 3});
  JobLook choices = Worked();
  choices.answers = AnswerSheetChoice::kSkip;
  WorkedJob job;
  EXPECT_EQ(job.Run(format, UniformSet(format, 2, {1, 2, 1, 3, 5, 6}), choices).size(), 132U);

  // The screens ask at the set-paper-again prompt: Esc declines.
  WorkedJob asked;
  asked.f.t.keyboard.Press(key::kEsc);
  choices.answers = AnswerSheetChoice::kAsk;
  EXPECT_EQ(asked.Run(format, UniformSet(format, 1, {1, 2, 1, 3, 5, 6}), choices).size(), 66U);
}

TEST(WorkedAnswers, GivingUpAnAnswerLineEndsTheJob) {
  const auto format = MakeFormat({.type = "Addition", .across = 3, .down = 3});
  WorkedJob job;
  job.f.printer.when = Sending("     2.  ");
  job.f.t.keyboard.Press(key::kEsc);
  const auto lines = job.Run(format, UniformSet(format, 1, {1, 2, 1, 3, 5, 6}), Worked());
  ASSERT_EQ(lines.size(), 66U + 6U);
  EXPECT_EQ(lines.back(), "");
  EXPECT_EQ(lines[66 + 4], "     1.  1/2 + 1/3 = 3/6 + 2/6 = 5/6");
}

}  // namespace
