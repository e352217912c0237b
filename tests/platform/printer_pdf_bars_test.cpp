// Fraction bars in the PDF: the runs of dashes that stand between digits are
// drawn as solid rules over whole cells, on pages laid out as the worksheets
// and answer sheets of every problem type print them; minus signs, operators
// and other dashes stay dashes. Checked three ways: the bars found on the
// sheet, the rules the document records drawing, and the rendered page.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/printer/pdf_document.h"
#include "platform/printer/printer_interpreter.h"
#include "platform/printer/printer_ports.h"
#include "platform/printer/shared_library.h"
#include "platform/settings.h"
#include "records/failure.h"
#include "screen/cp437.h"
#include "testkit/pdf_tools.h"
#include "testkit/test_helpers.h"
#include "testkit/test_machine.h"

namespace {

namespace fs = std::filesystem;

// Lines of a worksheet row (or an answer row) as printed from column 0, and
// under each line a mark '#' on every cell that belongs to a fraction bar.
struct BarCase {
  const char* name;
  std::vector<std::string> lines;
  std::vector<std::string> marks;
};

const std::string kDivide = "\xf6";

const std::vector<BarCase>& Cases() {
  static const std::vector<BarCase> cases = {
      {"Addition, one digit, plain and mixed sides",
       {"       3   5              1   2            1     1            1     1",
        "       - + - =          2 - + - =          - + 2 - =        2 - + 3 - =",
        "       4   7              3   9            2     4            4     2"},
       {"", "       #   #              #   #            #     #            #     #", ""}},
      {"Subtraction, one digit: 3/3 - 1/3 and mixed 2 1/4 - 3 1/2",
       {"       3   1                1     1",
        "       - - - =            2 - - 3 - =", "       3   3                4     2"},
       {"", "       #   #                #     #", ""}},
      {"Subtraction, two digits and one-digit numbers over two-digit denominators",
       {"       12   3            1    1               15   9",
        "       -- - - =         -- - -- =           3 -- - - =",
        "       25   4           12   15               20   2"},
       {"", "       ##   #           ##   ##               ##   #", ""}},
      {"Multiplication, two digits, first side mixed",
       {"       12   3                   15   9                   9   1",
        "       -- x - =               3 -- x - =              9 -- x - =",
        "       25   4                   20   2                  10   8"},
       {"", "       ##   #                   ##   #                  ##   #", ""}},
      {"Division, one and two digits",
       {"       3   5              1   2            12   35",
        "       - " + kDivide + " - =          2 - " + kDivide + " - =          -- " + kDivide +
            " -- =",
        "       4   7              3   9            25   48"},
       {"", "       #   #              #   #            ##   ##", ""}},
      {"Comparison, one and two digits, no operator and no equals sign",
       {"       3   5              12   35", "       -   -              --   --",
        "       4   7              25   48"},
       {"", "       #   #              ##   ##", ""}},
      {"Missing-number form, Addition: the second bar has a digit only below",
       {"       2       5               1       5               3       19",
        "       - + - = -               - + - = -               - + - = --",
        "       3   6   6               4   8   8               5   3   15"},
       {"", "       #   #   #               #   #   #               #   #   ##", ""}},
      {"Missing-number form, Subtraction, one and two digits",
       {"       3       1               12       19", "       - - - = -               -- - -- = --",
        "       4   8   8               25   50   50"},
       {"", "       #   #   #               ##   ##   ##", ""}},
      {"Missing-number form, Multiplication and Division signs",
       {"       1       3               2       4",
        "       - x - = -               - " + kDivide + " - = -",
        "       2   4   8               3   6   3"},
       {"", "       #   #   #               #   #   #", ""}},
      {"Answer sheet: a rule line under the decimals; an exponent's minus is no bar",
       {"     1/12                    3/4                     35/12",
        "                                                     2 11/12",
        "     8.333334E-02            .75                     2.916667",
        "     --------------------------------------------------------------------"},
       {"", "", "", "     " + std::string(68, '#')}},
  };
  return cases;
}

// The sheet of a case: the page label line of the header, then its lines
// from line 5, as the printer would receive them.
std::vector<std::string> SheetLines(const BarCase& c) {
  std::vector<std::string> lines(8);
  lines[2] = "      S-1" + std::string(40, ' ') + std::string(27, '_');
  lines.insert(lines.begin() + 5, c.lines.begin(), c.lines.end());
  return lines;
}
constexpr int kFirstLine = 5;

std::vector<DashRun> MarkedBars(const BarCase& c) {
  std::vector<DashRun> bars;
  for (std::size_t i = 0; i < c.marks.size(); ++i) {
    const std::string& mark = c.marks[i];
    for (std::size_t at = mark.find('#'); at != std::string::npos;) {
      const std::size_t end = std::min(mark.find_first_not_of('#', at), mark.size());
      bars.push_back(
          {kFirstLine + static_cast<int>(i), static_cast<int>(at), static_cast<int>(end - at)});
      at = mark.find('#', end);
    }
  }
  return bars;
}

std::vector<PrintedPage> Sheets(const std::vector<BarCase>& cases) {
  PrinterInterpreter printer;
  printer.BeginJob();
  for (const BarCase& c : cases) {
    for (const std::string& line : SheetLines(c)) printer.Feed(line + "\r\n");
    printer.Feed("\f");
  }
  return printer.EndJob();
}

std::string Utf8(const std::string& cp437) {
  std::string out;
  for (char ch : cp437) out += Cp437ToUtf8(static_cast<std::uint8_t>(ch));
  return out;
}

// The words of a text, line by line, blanks squeezed: what survives any
// layout tool's idea of leading space.
std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> out;
  for (const std::string& line : SplitTextLines(text)) {
    std::istringstream words(line);
    std::string joined;
    for (std::string word; words >> word;) joined += word + " ";
    if (!joined.empty()) out.push_back(joined);
  }
  return out;
}

// A grey picture of the top of one sheet, as poppler renders it.
struct Picture {
  int width = 0;
  int height = 0;
  std::string pixels;
  int At(double x, double y) const {
    const int column = static_cast<int>(x);
    const int row = static_cast<int>(y);
    if (column < 0 || row < 0 || column >= width || row >= height) return 255;
    return static_cast<unsigned char>(
        pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(width) +
               static_cast<std::size_t>(column)]);
  }
};

constexpr double kScale = 4.0;  // pixels per point: 288 dots to the inch

Picture Render(const fs::path& pdf, int page, const fs::path& stem) {
  const std::string command = "pdftoppm -gray -r 288 -f " + std::to_string(page + 1) + " -l " +
                              std::to_string(page + 1) + " -y 0 -H " +
                              std::to_string(static_cast<int>(16 * 12 * kScale)) +
                              " -singlefile '" + pdf.string() + "' '" + stem.string() + "'";
  Picture picture;
  if (std::system(command.c_str()) != 0) return picture;
  const std::string bytes = ReadFileBytes(stem.string() + ".pgm");
  int maxValue = 0;
  int used = 0;
  if (std::sscanf(bytes.c_str(), "P5 %d %d %d%n", &picture.width, &picture.height, &maxValue,
                  &used) != 3) {
    return picture;
  }
  picture.pixels = bytes.substr(static_cast<std::size_t>(used) + 1);
  return picture;
}

class PdfBars : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(RequirePdfTool("pdftoppm") && RequirePdfTool("pdftotext"));
    char pattern[] = "/tmp/kv-bars-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    if (!dir_.empty()) fs::remove_all(dir_);
  }

  fs::path Write(const std::vector<PrintedPage>& pages, BarStyle bars,
                 std::vector<DrawnRule>* drawn) {
    const fs::path file = dir_ / (bars == BarStyle::kRules ? "rules.pdf" : "dashes.pdf");
    std::ofstream out(file, std::ios::binary);
    WritePdf(
        pages, Paper::kLetter, bars,
        [&out](const unsigned char* data, unsigned int length) {
          out.write(reinterpret_cast<const char*>(data), length);
          return static_cast<bool>(out);
        },
        drawn);
    return file;
  }

  fs::path dir_;
};

TEST_F(PdfBars, EveryBarOfEveryLayoutIsOneRuleAndNoOtherDashIsJoined) {
  const std::vector<BarCase>& cases = Cases();
  const std::vector<PrintedPage> pages = Sheets(cases);
  ASSERT_EQ(pages.size(), cases.size());
  std::vector<DrawnRule> drawn;
  const fs::path pdf = Write(pages, BarStyle::kRules, &drawn);
  const SheetGeometry geometry = GeometryFor(Paper::kLetter);
  for (std::size_t page = 0; page < cases.size(); ++page) {
    const BarCase& c = cases[page];
    SCOPED_TRACE(c.name);
    const std::vector<DashRun> expected = MarkedBars(c);
    EXPECT_EQ(FractionBars(pages[page]), expected);

    std::vector<DrawnRule> onPage;
    for (const DrawnRule& rule : drawn) {
      if (rule.page == static_cast<int>(page)) onPage.push_back(rule);
    }
    ASSERT_EQ(onPage.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      const DrawnRule& rule = onPage[i];
      EXPECT_EQ(rule.bar, expected[i]);
      // Across whole cells, 10 to the inch, inside its own line and at the
      // height of the dash: between the middle of the line and its baseline.
      EXPECT_DOUBLE_EQ(rule.left, geometry.left + 7.2 * expected[i].column);
      EXPECT_DOUBLE_EQ(rule.right, rule.left + 7.2 * expected[i].length);
      const double lineTop = 12.0 * expected[i].line;
      EXPECT_GT(rule.top, lineTop + 4.0);
      EXPECT_LT(rule.top + rule.thickness, lineTop + 9.0);
      EXPECT_GT(rule.thickness, 0.4);
      EXPECT_LT(rule.thickness, 1.6);
    }

    // On the rendered page: a bar is dark from the first to the last pixel
    // of its cells; any other dash leaves light paper at both edges of its
    // cell, so it can be told from a bar and is not joined to its neighbours.
    const Picture picture = Render(pdf, static_cast<int>(page), dir_ / "page");
    ASSERT_GT(picture.width, 0) << "pdftoppm failed";
    const double dashMiddle =
        onPage.empty() ? 0.0
                       : onPage[0].top + onPage[0].thickness / 2.0 - 12.0 * onPage[0].bar.line;
    for (const DashRun& bar : expected) {
      const double y = (12.0 * bar.line + dashMiddle) * kScale;
      const double left = (geometry.left + 7.2 * bar.column) * kScale;
      const double right = (geometry.left + 7.2 * (bar.column + bar.length)) * kScale;
      for (double x = left + 1.0; x < right - 1.0; x += 1.0) {
        ASSERT_LT(picture.At(x, y), 100) << "gap in the bar at line " << bar.line << ", x " << x;
      }
    }
    const std::vector<std::string> lines = SheetLines(c);
    for (std::size_t line = 0; line < lines.size(); ++line) {
      for (std::size_t column = 0; column < lines[line].size(); ++column) {
        if (lines[line][column] != '-') continue;
        const std::string& mark = line >= kFirstLine && line - kFirstLine < c.marks.size()
                                      ? c.marks[line - kFirstLine]
                                      : std::string();
        if (column < mark.size() && mark[column] == '#') continue;
        const double y = (12.0 * static_cast<double>(line) + dashMiddle) * kScale;
        const double left = (geometry.left + 7.2 * static_cast<double>(column)) * kScale;
        EXPECT_GT(picture.At(left + 1.0, y), 200) << "line " << line << ", column " << column;
        EXPECT_GT(picture.At(left + 7.2 * kScale - 1.0, y), 200)
            << "line " << line << ", column " << column;
      }
    }

    // The dashes stay in the text: the page reads as the printed lines.
    const std::string pageText =
        PdfCommand("pdftotext -layout -f " + std::to_string(page + 1) + " -l " +
                   std::to_string(page + 1) + " '" + pdf.string() + "' -");
    std::string printed;
    for (const std::string& line : lines) printed += Utf8(line) + "\n";
    EXPECT_EQ(Words(pageText), Words(printed));
  }
  // And exactly as the same sheets read without the rules.
  const fs::path plain = Write(pages, BarStyle::kDashes, nullptr);
  EXPECT_EQ(PdfCommand("pdftotext -layout '" + pdf.string() + "' -"),
            PdfCommand("pdftotext -layout '" + plain.string() + "' -"));
}

TEST_F(PdfBars, DashesSettingDrawsNoRuleAndKeepsTheDashesAsPrinted) {
  const std::vector<BarCase> cases = {Cases()[1]};
  std::vector<DrawnRule> drawn;
  const fs::path pdf = Write(Sheets(cases), BarStyle::kDashes, &drawn);
  EXPECT_TRUE(drawn.empty());
  const Picture picture = Render(pdf, 0, dir_ / "page");
  ASSERT_GT(picture.width, 0);
  // The first bar's cell: dark in its middle, light at its edges.
  const SheetGeometry geometry = GeometryFor(Paper::kLetter);
  const double left = (geometry.left + 7.2 * 7) * kScale;
  int darkRows = 0;
  for (int y = static_cast<int>(12.0 * 6 * kScale); y < static_cast<int>(12.0 * 7 * kScale); ++y) {
    if (picture.At(left + 3.6 * kScale, y) < 100) {
      ++darkRows;
      EXPECT_GT(picture.At(left + 1.0, y), 200) << y;
      EXPECT_GT(picture.At(left + 7.2 * kScale - 1.0, y), 200) << y;
    }
  }
  EXPECT_GT(darkRows, 0);
}

TEST(PdfBarsSetting, BarsKeyOfTheSettingsFile) {
  EXPECT_EQ(ParseSettings("").bars, BarStyle::kRules);
  EXPECT_EQ(ParseSettings("bars = dashes\n").bars, BarStyle::kDashes);
  EXPECT_EQ(ParseSettings("bars = dashes\nBARS = Rules\n").bars, BarStyle::kRules);
  struct Bad {
    const char* text;
    const char* message;
  };
  const Bad bad[] = {
      {"bars =", "bars needs a value (rules or dashes)"},
      {"paper = a4\nbars = lines", "unknown bars \"lines\" (rules or dashes)"},
  };
  for (const Bad& b : bad) {
    try {
      ParseSettings(b.text);
      ADD_FAILURE() << b.text;
    } catch (const SettingsError& e) {
      EXPECT_EQ(std::string(e.what()), b.message);
    }
  }
}

// A machine without cairo still runs; its PDF printer reports "not ready" and
// says which library is missing. Run in a fresh process, so that no earlier
// test has the library open already.
TEST(PdfBarsSetting, MissingPdfLibraryIsPrinterNotReadyWithItsReason) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        ReplaceLibraryFileName("libcairo.so.2", "libkv-absent-cairo.so.2");
        char pattern[] = "/tmp/kv-nolib-XXXXXX";
        if (mkdtemp(pattern) == nullptr) std::exit(3);
        FixedClock clock;
        Settings settings;
        auto port = MakePrinterPort(settings, pattern, clock);
        port->BeginJob();
        port->Send("1\r\n-\r\n2\r\n");
        const int code = FailureCodeOf([&] { port->EndJob(); });
        const int again = FailureCodeOf([&] { port->EndJob(); });
        fs::remove_all(pattern);
        for (const std::string& line : port->Troubles()) std::fprintf(stderr, "%s\n", line.c_str());
        std::exit(code == 25 && again == 25 && port->Troubles().size() == 1 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0),
      "the PDF printer could not print: libkv-absent-cairo.so.2: cannot open");
}

}  // namespace
