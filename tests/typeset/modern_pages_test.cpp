// Modern pages: the title, the labelled Name, Date and Score line, the
// numbering through a version, the size of the type, fewer columns where the
// problems do not fit, the box and the blank, and a key that answers every
// problem. What depends on the widths of the text is measured in the printed
// face (MeasuredCanvas, skipped where cairo or the font is missing); what
// reads only the texts, their order and their count, on the memory canvas
// with its one width for every glyph.
#include "typeset/modern_pages.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "platform/printer/pdf_document.h"
#include "problems/job_problems.h"
#include "testkit/exact_answer.h"
#include "testkit/format_builder.h"
#include "testkit/measured_canvas.h"
#include "testkit/memory_canvas.h"
#include "testkit/seeded_problems.h"

namespace {

// The printer's characters of the classic pages: ten to the inch in DejaVu
// Sans Mono, 11.96 points.
constexpr double kClassicSize = 7.2 * 2048.0 / 1233.0;

bool IsNumberLabel(const DrawnText& t) {
  return t.bold && std::regex_match(t.text, std::regex("[0-9]+\\."));
}

// The problem numbers of a sheet in reading order: by line, then left to right.
std::vector<int> NumbersInReadingOrder(const DrawnSheet& sheet) {
  std::vector<DrawnText> labels;
  for (const DrawnText& t : sheet.texts) {
    if (IsNumberLabel(t)) labels.push_back(t);
  }
  std::stable_sort(labels.begin(), labels.end(), [](const DrawnText& a, const DrawnText& b) {
    return a.baseline < b.baseline - 1.0 || (std::abs(a.baseline - b.baseline) <= 1.0 && a.x < b.x);
  });
  std::vector<int> numbers;
  for (const DrawnText& t : labels) numbers.push_back(std::stoi(t.text));
  return numbers;
}

const DrawnText* Find(const DrawnSheet& sheet, const std::regex& pattern) {
  for (const DrawnText& t : sheet.texts) {
    if (std::regex_match(t.text, pattern)) return &t;
  }
  return nullptr;
}

TEST(ModernWorksheets, TheTitleNamesTheOperation) {
  const std::pair<const char*, const char*> cases[] = {
      {"Addition", "Adding fractions"},
      {"Subtraction", "Subtracting fractions"},
      {"Multiplication", "Multiplying fractions"},
      {"Division", "Dividing fractions"},
      {"Comparison", "Comparing fractions"},
  };
  for (const auto& [type, title] : cases) {
    SCOPED_TRACE(type);
    const WorksheetFormat format = MakeFormat({.type = type, .across = 3, .down = 3});
    MemoryCanvas canvas;
    TypesetWorksheets(canvas, format, Draw(format, 2), {}, "");
    ASSERT_FALSE(canvas.sheets.empty());
    for (const DrawnSheet& sheet : canvas.sheets) {
      ASSERT_FALSE(sheet.texts.empty());
      EXPECT_EQ(sheet.texts[0].text, title);
      EXPECT_TRUE(sheet.texts[0].bold);
    }
  }
}

TEST(ModernWorksheets, EverySheetHasItsLabelCodeAndScoreLineAndTheNumbersRunThrough) {
  const WorksheetFormat format = MakeFormat({.type = "Division", .across = 3, .down = 10});
  MeasuredCanvas canvas;
  if (!MeasuresTheRealFace(canvas)) GTEST_SKIP() << kNoRealFace;
  const int sheets = TypesetWorksheets(canvas, format, Draw(format, 3), {}, "K7M2PX");
  ASSERT_EQ(sheets, static_cast<int>(canvas.sheets.size()));
  ASSERT_GE(sheets, 3);
  int next = 1;
  for (int s = 0; s < sheets; ++s) {
    SCOPED_TRACE("sheet " + std::to_string(s + 1));
    const DrawnSheet& sheet = canvas.sheets[static_cast<std::size_t>(s)];
    const std::vector<int> numbers = NumbersInReadingOrder(sheet);
    ASSERT_FALSE(numbers.empty());
    for (int n : numbers) EXPECT_EQ(n, next++);
    const DrawnText* score = Find(sheet, std::regex("Name _+  Date _+  Score _+ / ([0-9]+)"));
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(score->text.substr(score->text.rfind(' ') + 1), std::to_string(numbers.size()));
    EXPECT_NE(Find(sheet, std::regex("D-" + std::to_string(s + 1) + " +K7M2PX")), nullptr);
  }
  EXPECT_EQ(next - 1, 3 * 3 * 10);
  // Without a code, the label alone.
  MeasuredCanvas plain;
  TypesetWorksheets(plain, format, Draw(format, 1), {}, "");
  EXPECT_NE(Find(plain.sheets[0], std::regex("D-1")), nullptr);
}

TEST(ModernWorksheets, TheProblemsStandInOneSizeBetweenTheLeastAndHalfAgainTheClassic) {
  const WorksheetFormat format = MakeFormat({.across = 5, .down = 10});
  MeasuredCanvas canvas;
  if (!MeasuresTheRealFace(canvas)) GTEST_SKIP() << kNoRealFace;
  TypesetWorksheets(canvas, format, Draw(format, 2), {.mixedLeft = true}, "");
  std::set<double> sizes;
  int digits = 0;
  for (const DrawnSheet& sheet : canvas.sheets) {
    for (const DrawnText& t : sheet.texts) {
      if (!t.bold && std::regex_match(t.text, std::regex("[0-9]+"))) {
        sizes.insert(t.size);
        ++digits;
      }
    }
  }
  ASSERT_EQ(sizes.size(), 1u);
  EXPECT_GE(*sizes.begin(), 1.15 * kClassicSize);
  EXPECT_LE(*sizes.begin(), 1.5 * kClassicSize);
  EXPECT_GE(digits, 2 * 5 * 10 * 4);
}

TEST(ModernWorksheets, WhereTheAcrossDoesNotFitFewerColumnsAndMoreSheets) {
  // Two-digit numbers written as mixed numbers, 5 across, 10 down.
  const WorksheetFormat wide =
      MakeFormat({.across = 5,
                  .down = 10,
                  .digits = {2, 2, 2, 2},
                  .ranges = {{{"50", "99"}, {"50", "99"}, {"10", "12"}, {"10", "12"}}}});
  const ProblemSet set = Draw(wide, 2);
  const JobLook mixed{.mixedLeft = true, .mixedRight = true};
  MeasuredCanvas canvas;
  if (!MeasuresTheRealFace(canvas)) GTEST_SKIP() << kNoRealFace;
  const SheetGrid grid = WorksheetGrid(canvas, wide, set, mixed);
  EXPECT_LT(grid.columns, 5);
  EXPECT_GT(grid.Sheets(), 2);
  EXPECT_EQ(grid.problems, 100);
  EXPECT_EQ(TypesetWorksheets(canvas, wide, set, mixed, "AB2345"), grid.Sheets());
  int numbered = 0;
  for (const DrawnSheet& sheet : canvas.sheets) {
    EXPECT_NE(Find(sheet, std::regex("Name .* Score _+ / [0-9]+")), nullptr);
    for (const DrawnText& t : sheet.texts) {
      numbered += IsNumberLabel(t) ? 1 : 0;
      EXPECT_LE(t.x + canvas.TextWidth(t.text, t.size, t.bold), canvas.PageWidth()) << t.text;
      EXPECT_LE(t.baseline, canvas.PageHeight()) << t.text;
    }
    for (const DrawnShape& r : sheet.rules) EXPECT_LE(r.x + r.width, canvas.PageWidth());
  }
  EXPECT_EQ(numbered, 100);

  // One-digit numbers keep three across on one sheet per page.
  const WorksheetFormat narrow = MakeFormat({.across = 3, .down = 5});
  MeasuredCanvas fits;
  const SheetGrid small = WorksheetGrid(fits, narrow, Draw(narrow, 2), {});
  EXPECT_EQ(small.columns, 3);
  EXPECT_EQ(small.Sheets(), 2);
}

TEST(ModernWorksheets, TheMissingNumberIsABoxAndAComparisonHasABlank) {
  // Counted over every sheet, so that no width decides what is checked.
  const WorksheetFormat add = MakeFormat({.across = 3, .down = 4});
  MemoryCanvas missing;
  TypesetWorksheets(missing, add, Draw(add, 1), {.missingNumber = true}, "");
  std::size_t boxes = 0;
  for (const DrawnSheet& sheet : missing.sheets) boxes += sheet.boxes.size();
  EXPECT_EQ(boxes, 12u);

  const WorksheetFormat compare = MakeFormat({.type = "Comparison", .across = 3, .down = 4});
  MemoryCanvas blank;
  TypesetWorksheets(blank, compare, Draw(compare, 1), {}, "");
  ASSERT_FALSE(blank.sheets.empty());
  std::size_t rules = 0;
  for (const DrawnSheet& sheet : blank.sheets) {
    for (const DrawnText& t : sheet.texts) {
      EXPECT_NE(t.text, "=");
      EXPECT_NE(t.text, "<");
      EXPECT_NE(t.text, ">");
    }
    ASSERT_FALSE(sheet.rules.empty());
    rules += sheet.rules.size() - 1;  // less the rule under the header
    EXPECT_TRUE(sheet.boxes.empty());
  }
  // Per problem: two fraction bars and the blank's line.
  EXPECT_EQ(rules, 12u * 3u);
}

// The answer of a problem by exact arithmetic, written as the key writes it.
std::string ExpectedAnswer(const std::string& type, long n1, long d1, long n2, long d2) {
  if (type == "Comparison") return ExactComparison(n1, d1, n2, d2);
  return TeacherText(ExactValueOf(type, n1, d1, n2, d2));
}

TEST(ModernAnswerKey, EveryProblemByItsNumberWithItsAnswer) {
  for (const std::string type :
       {"Addition", "Subtraction", "Multiplication", "Division", "Comparison"}) {
    SCOPED_TRACE(type);
    const WorksheetFormat format = MakeFormat({.type = type, .across = 4, .down = 10});
    const ProblemSet set = Draw(format, 3, 99);
    MemoryCanvas canvas;
    const int sheets = TypesetAnswerKey(canvas, format, set, {}, "K7M2PX");
    ASSERT_GE(sheets, 1);
    std::map<int, std::string> answers;
    for (const DrawnSheet& sheet : canvas.sheets) {
      EXPECT_NE(Find(sheet, std::regex("Key [A-Z]-[0-9]+ +K7M2PX")), nullptr);
      for (std::size_t i = 0; i + 1 < sheet.texts.size(); ++i) {
        if (IsNumberLabel(sheet.texts[i])) {
          answers[std::stoi(sheet.texts[i].text)] = sheet.texts[i + 1].text;
        }
      }
    }
    int number = 0;
    for (int page = 1; page <= 3; ++page) {
      for (int row = 1; row <= 10; ++row) {
        for (int column = 1; column <= 4; ++column) {
          auto at = [&](int table) {
            return static_cast<long>(
                set.tables[static_cast<std::size_t>(table)][static_cast<std::size_t>(page)]
                          [static_cast<std::size_t>(row)][static_cast<std::size_t>(column)]);
          };
          ++number;
          EXPECT_EQ(answers[number], ExpectedAnswer(type, at(1), at(3), at(2), at(4)))
              << "problem " << number;
        }
      }
    }
    EXPECT_EQ(answers.size(), 120u);
  }
}

TEST(ModernAnswerKey, TheMissingNumberFormAnswersWithTheMissingNumerator) {
  const WorksheetFormat format = MakeFormat({.across = 3, .down = 3});
  const ProblemSet set = Draw(format, 1);
  MemoryCanvas canvas;
  TypesetAnswerKey(canvas, format, set, {.missingNumber = true}, "");
  std::vector<std::string> answers;
  for (const DrawnSheet& sheet : canvas.sheets) {
    for (std::size_t i = 0; i + 1 < sheet.texts.size(); ++i) {
      if (IsNumberLabel(sheet.texts[i])) answers.push_back(sheet.texts[i + 1].text);
    }
  }
  ASSERT_EQ(answers.size(), 9u);
  for (std::size_t k = 0; k < 9; ++k) {
    EXPECT_EQ(answers[k], std::to_string(set.tables[2][1][k / 3 + 1][k % 3 + 1]));
  }
}

TEST(ModernFormatList, OneRowPerFormatUnderTheHeadings) {
  std::vector<WorksheetFormat> formats;
  for (int i = 0; i < 60; ++i) {
    formats.push_back(MakeFormat({.name = "Week " + std::to_string(i), .type = "Comparison"}));
  }
  formats[3].name =
      "Bell\x07"
      "\x82t\xE9";  // a control byte and two CP437 letters
  MemoryCanvas canvas;
  TypesetFormatList(canvas, formats, "03-07-1991");
  ASSERT_GE(canvas.sheets.size(), 2u);
  int names = 0;
  for (const DrawnSheet& sheet : canvas.sheets) {
    EXPECT_EQ(sheet.texts[0].text, "Saved formats");
    EXPECT_NE(Find(sheet, std::regex("Bottom right")), nullptr);
    for (const DrawnText& t : sheet.texts) names += t.text.rfind("Week ", 0) == 0 ? 1 : 0;
  }
  EXPECT_EQ(names, 59);
  // The date year first, as ISO 8601 writes it.
  EXPECT_NE(Find(canvas.sheets[0], std::regex("1991-03-07")), nullptr);
  EXPECT_EQ(Find(canvas.sheets[0], std::regex(".*03-07-1991.*")), nullptr);
  // The control byte as the shown-text rule of every document has it.
  EXPECT_NE(Find(canvas.sheets[0], std::regex("Bell\uFFFD\u00E9t\u0398")), nullptr);
}

TEST(ModernFormatList, RangesWithoutTheirBlanksInColumnsThatNeverMeet) {
  // The widest a format's cells can be: a name of 20 letters, the longest
  // type, two-digit ranges stored with the blanks of number texts.
  std::vector<WorksheetFormat> formats = {
      MakeFormat({.name = "WWWWWWWWWWWWWWWWWWWW",
                  .type = "Multiplication",
                  .digits = {2, 2, 2, 2},
                  .ranges = {{{"10", "99"}, {"10", "99"}, {"10", "99"}, {"10", "99"}}}}),
      MakeFormat({.name = "Small", .type = "Addition"}),
  };
  formats[1].ranges[1] = {" 2", " 9"};
  for (Paper paper : {Paper::kLetter, Paper::kA4}) {
    RecordedCanvas canvas(paper);
    if (!MeasuresTheRealFace(canvas)) GTEST_SKIP() << kNoRealFace;
    TypesetFormatList(canvas, formats, "12-13-2026");
    ASSERT_EQ(canvas.Pages().size(), 1u);
    std::vector<CanvasStep> texts;
    for (const CanvasStep& step : canvas.Pages()[0]) {
      if (step.kind == CanvasStep::Kind::kText) texts.push_back(step);
    }
    bool found = false;
    for (const CanvasStep& t : texts) {
      found = found || t.text == "2-9";
      EXPECT_EQ(t.text.find(" 2"), std::string::npos) << t.text;
      // Inside the margins of the rule.
      EXPECT_GE(t.x, 36.0) << t.text;
      EXPECT_LE(t.x + canvas.TextWidth(t.text, t.size, t.bold), canvas.PageWidth() - 36.0 + 0.01)
          << t.text;
    }
    EXPECT_TRUE(found);
    // No two texts on one line meet.
    for (const CanvasStep& a : texts) {
      for (const CanvasStep& b : texts) {
        if (&a == &b || std::abs(a.y - b.y) > 1.0 || a.x >= b.x) continue;
        EXPECT_LT(a.x + canvas.TextWidth(a.text, a.size, a.bold), b.x)
            << a.text << " runs into " << b.text;
      }
    }
  }
}

}  // namespace

namespace {

TEST(ModernAnswerKey, WorkedStepsStackTheirFractionsAndEachAnswerStillReadsAsText) {
  const WorksheetFormat format = MakeFormat({.type = "Addition", .across = 3, .down = 4});
  const ProblemSet set = Draw(format, 2, 5);
  MeasuredCanvas plain;
  if (!MeasuresTheRealFace(plain)) GTEST_SKIP() << kNoRealFace;
  TypesetAnswerKey(plain, format, set, {}, "K7M2PX");
  MeasuredCanvas worked;
  TypesetAnswerKey(worked, format, set, {.answerStyle = AnswerStyle::kWorked}, "K7M2PX");
  // The same answer after each number in both keys.
  auto answers = [](const MemoryCanvas& canvas) {
    std::map<int, std::string> found;
    for (const DrawnSheet& sheet : canvas.sheets) {
      for (std::size_t i = 0; i + 1 < sheet.texts.size(); ++i) {
        if (IsNumberLabel(sheet.texts[i]))
          found[std::stoi(sheet.texts[i].text)] = sheet.texts[i + 1].text;
      }
    }
    return found;
  };
  EXPECT_EQ(answers(worked), answers(plain));
  EXPECT_EQ(answers(worked).size(), 24u);
  // Every problem's working: at least the two fractions of the problem and
  // the answer's, each over a bar.
  std::size_t bars = 0;
  for (const DrawnSheet& sheet : worked.sheets) {
    EXPECT_NE(Find(sheet, std::regex("Key A-[0-9]+ +K7M2PX")), nullptr);
    bars += sheet.rules.size() - 1;  // less the rule under the header
    for (const DrawnText& t : sheet.texts) {
      EXPECT_LE(t.x + worked.TextWidth(t.text, t.size, t.bold), worked.PageWidth()) << t.text;
      EXPECT_LE(t.baseline, worked.PageHeight()) << t.text;
    }
  }
  EXPECT_GE(bars, 24u * 3u);
}

// The key booklet of a class set, measured in the printed face: 28 versions
// of 20 problems in at most four sheets on either paper, every answer under
// its version's heading by its number, in 10 to 11 point type, no decimals.
TEST(ModernKeyBooklet, TwentyEightVersionsOfTwentyProblemsTakeAtMostFourSheets) {
  for (Paper paper : {Paper::kLetter, Paper::kA4}) {
    for (const std::string type :
         {"Addition", "Subtraction", "Multiplication", "Division", "Comparison"}) {
      SCOPED_TRACE(type + (paper == Paper::kA4 ? " A4" : " Letter"));
      RecordedCanvas canvas(paper);
      if (!MeasuresTheRealFace(canvas)) GTEST_SKIP() << kNoRealFace;
      const WorksheetFormat format = MakeFormat({.type = type, .across = 4, .down = 5});
      std::vector<ProblemSet> sets;
      for (std::uint64_t v = 0; v < 28; ++v) sets.push_back(Draw(format, 1, 1000 + v));
      std::vector<KeyVersion> versions;
      for (std::size_t v = 0; v < sets.size(); ++v) {
        versions.push_back({&sets[v], "CODE" + std::to_string(v + 10), {}});
      }
      const int sheets = TypesetKeyBooklet(canvas, format, versions);
      EXPECT_LE(sheets, 4);
      ASSERT_EQ(static_cast<int>(canvas.Pages().size()), sheets);
      // Read back: a heading starts a version, then number, answer pairs.
      std::map<std::pair<int, int>, std::string> answers;
      int version = 0;
      const std::regex headingPattern("Version ([0-9]+) +CODE([0-9]+)");
      const std::regex numberPattern("[0-9]+\\.");
      for (const auto& page : canvas.Pages()) {
        for (std::size_t i = 0; i < page.size(); ++i) {
          const CanvasStep& step = page[i];
          if (step.kind != CanvasStep::Kind::kText) continue;
          std::smatch heading;
          if (std::regex_match(step.text, heading, headingPattern)) {
            version = std::stoi(heading[1]);
            EXPECT_EQ(std::stoi(heading[2]), version + 9);
          } else if (step.bold && std::regex_match(step.text, numberPattern)) {
            ASSERT_LT(i + 1, page.size());
            answers[{version, std::stoi(step.text)}] = page[i + 1].text;
            EXPECT_GE(step.size, 10.0);
            EXPECT_LE(step.size, 11.0);
            EXPECT_GE(page[i + 1].size, 10.0);
            EXPECT_LE(page[i + 1].size, 11.0);
          }
          EXPECT_EQ(step.text.find("\u2248"), std::string::npos) << step.text;
          EXPECT_EQ(step.text.find("= "), std::string::npos) << step.text;
        }
      }
      ASSERT_EQ(answers.size(), 28u * 20u);
      for (int v = 1; v <= 28; ++v) {
        const ProblemSet& set = sets[static_cast<std::size_t>(v - 1)];
        for (int k = 0; k < 20; ++k) {
          auto at = [&](int table) {
            return static_cast<long>(
                set.tables[static_cast<std::size_t>(table)][1][static_cast<std::size_t>(k / 4 + 1)]
                          [static_cast<std::size_t>(k % 4 + 1)]);
          };
          EXPECT_EQ((answers[{v, k + 1}]), ExpectedAnswer(type, at(1), at(3), at(2), at(4)))
              << "version " << v << " problem " << k + 1;
        }
      }
    }
  }
}

}  // namespace
