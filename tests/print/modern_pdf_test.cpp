// A class set in the modern style on the virtual PDF printer, read back with
// poppler: the title, the Name, Date and Score line, the numbering, the code
// on every sheet, and a key whose answers agree with exact arithmetic.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <sstream>

#include "platform/printer/printer_ports.h"
#include "print/class_set.h"
#include "problems/job_problems.h"
#include "problems/problem_core.h"
#include "testkit/class_set_job.h"
#include "testkit/exact_answer.h"
#include "testkit/format_builder.h"
#include "testkit/print_origins.h"
#include "testkit/test_helpers.h"
#include "testkit/test_machine.h"

namespace {

// Each sheet is the text before a form feed, so text after the last form feed is dropped, and text
// with no form feed at all gives no sheets.
std::vector<std::string> Sheets(const std::string& text) {
  std::vector<std::string> sheets;
  std::size_t at = 0;
  for (std::size_t ff; (ff = text.find('\f', at)) != std::string::npos; at = ff + 1) {
    sheets.push_back(text.substr(at, ff - at));
  }
  return sheets;
}

TEST(ModernPdf, AClassSetReadsBackWithItsTitlesScoresNumbersCodesAndAnswers) {
  // std::system runs the shell's command -v for both tools; a nonzero status means at least one of
  // them is absent, and the test is skipped rather than failed.
  if (std::system("command -v pdftotext >/dev/null && command -v pdfinfo >/dev/null") != 0) {
    GTEST_SKIP() << "poppler-utils not installed";
  }
  const WorksheetFormat format = MakeFormat(
      {.name = "Sums", .type = "Addition", .across = 4, .down = 5, .digits = {1, 2, 1, 2}});
  TestMachine t;
  Settings settings;
  settings.printerTarget = "printout";
  // The port writes its PDF into a "printout" folder under the test disk's directory and takes its
  // time from the test clock.
  auto port = MakePrinterPort(settings, t.disk.Dir().string(), t.clock);
  const ClassSet set = PrintClassSet(*port, PageStyle::kModern, format, 2);
  const auto files = port->FilesMade();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(port->LastJobFile(), files[0]);
  // The PDF's subject must carry the same text that ClassSetSubject derives from the set that was
  // printed.
  EXPECT_EQ(PdfSubject(files[0]), ClassSetSubject(set));
  const std::vector<std::string> sheets =
      Sheets(CommandOutput("pdftotext -layout '" + files[0] + "' -"));

  // Group 1 is the total after the slash, which is compared below with the number of problems
  // found on the sheet.
  const std::regex scoreLine("Name _+ +Date _+ +Score _+ / ([0-9]+)");
  // A number counts only when a period follows it and whitespace or a line end stands on both
  // sides, so a decimal such as 0.75 never matches: its period is followed by a digit.
  const std::regex number("(^|\\s)([0-9]+)\\.(\\s|$)");
  // The mixed form is tried before the plain fraction and the whole number, so "1 3/4" is not read
  // as "1". Optional group 3 is a decimal after "=" or "≈", with its leading blanks.
  const std::regex keyEntry(
      "([0-9]+)\\. +([0-9]+ [0-9]+/[0-9]+|[0-9]+/[0-9]+|[0-9]+)( +(= |\u2248 )[0-9]+\\.[0-9]+)?");
  std::size_t sheet = 0;
  // One sheet index runs through all versions: each version's worksheet sheets come first, then
  // its answer key sheets, and the final check requires that no sheet is left over.
  for (const ClassVersion& v : set.versions) {
    SCOPED_TRACE(v.code);
    // Its worksheets: 40 problems numbered 1 to 40 in reading order.
    int next = 1;
    while (sheet < sheets.size() && sheets[sheet].find("Answer key") == std::string::npos) {
      const std::string& text = sheets[sheet];
      // The title must be the sheet's first text: its position equals the first character that is
      // neither a blank nor a newline.
      EXPECT_EQ(text.find("Adding fractions"), text.find_first_not_of(" \n")) << text;
      EXPECT_NE(text.find(v.code), std::string::npos);
      std::smatch score;
      ASSERT_TRUE(std::regex_search(text, score, scoreLine)) << text;
      const int first = next;
      std::istringstream lines(text);
      for (std::string line; std::getline(lines, line);) {
        // The Name, Date and Score line is left out of the numbering count.
        if (line.find("Name") != std::string::npos) continue;
        for (std::sregex_iterator i(line.begin(), line.end(), number), end; i != end; ++i) {
          // Numbers must rise by one in reading order across the whole version, so sheet 2 goes on
          // from where sheet 1 ended.
          EXPECT_EQ(std::stoi((*i)[2]), next) << line;
          ++next;
        }
      }
      // The score total equals this sheet's problem count; numbers 21 to 40 leave next at 41 with
      // first at 21, giving 20.
      EXPECT_EQ(std::stoi(score[1]), next - first);
      ++sheet;
    }
    EXPECT_EQ(next, 41);
    // Its key: every problem's answer, checked against the problem itself.
    std::map<int, std::pair<std::string, std::string>> answers;
    while (sheet < sheets.size() && sheets[sheet].find("Answer key") != std::string::npos) {
      const std::string& text = sheets[sheet];
      EXPECT_NE(text.find("Answer key: Adding fractions"), std::string::npos);
      EXPECT_NE(text.find(v.code), std::string::npos);
      for (std::sregex_iterator i(text.begin(), text.end(), keyEntry), end; i != end; ++i) {
        // An unmatched group 3 gives an empty string, so a whole-number answer with no decimal
        // stores "" as its second part.
        std::string decimal = (*i)[3];
        decimal.erase(0, decimal.find_first_not_of(' '));
        answers[std::stoi((*i)[1])] = {(*i)[2], decimal};
      }
      ++sheet;
    }
    ASSERT_EQ(answers.size(), 40u);
    int k = 0;
    for (int page = 1; page <= 2; ++page) {
      for (int row = 1; row <= 5; ++row) {
        for (int column = 1; column <= 4; ++column) {
          // Table 1 holds the first numerator, 2 the second numerator, 3 the first denominator and
          // 4 the second, so the call below passes n1, d1, n2, d2.
          auto at = [&](int table) {
            return static_cast<long>(
                v.problems.tables[static_cast<std::size_t>(table)][static_cast<std::size_t>(page)]
                                 [static_cast<std::size_t>(row)][static_cast<std::size_t>(column)]);
          };
          const ExactValue value = ExactValueOf("Addition", at(1), at(3), at(2), at(4));
          // k follows the printed reading order, page then row then column, so it matches the
          // problem numbers 1 to 40.
          ++k;
          EXPECT_EQ(answers[k].first, TeacherText(value)) << "problem " << k;
          EXPECT_EQ(answers[k].second, KeyDecimal(value)) << "problem " << k;
        }
      }
    }
  }
  EXPECT_EQ(sheet, sheets.size());
}

}  // namespace
