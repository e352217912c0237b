// The typeset sheets as PDF, read back word by word with poppler
// (pdftotext -bbox-layout): every word's box lies inside the margins and no
// two words' boxes overlap, on the worksheets of the formats of the grid's
// table, on their plain and worked keys, on a key booklet and on the list
// of saved formats, on Letter and A4 paper.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "platform/printer/pdf_document.h"
#include "problems/job_problems.h"
#include "testkit/format_builder.h"
#include "testkit/measured_canvas.h"
#include "testkit/pdf_tools.h"
#include "testkit/seeded_problems.h"
#include "typeset/modern_pages.h"

namespace {

// The border every word's box must stay inside, in points from each edge of the page, which is
// half an inch at 72 points to the inch.
constexpr double kMargin = 36.0;
// poppler's boxes are the face's ascent and descent around each glyph run;
// a twentieth of a point of rounding is not a fault.
constexpr double kSlack = 0.05;

// One word's box as read back. The page is counted from 0 in the order the page tags appear.
struct Word {
  int page;
  double xMin, yMin, xMax, yMax;
  std::string text;
};

// Reads the words line by line. The page starts at -1 so that the first page tag makes it 0. Only
// the first word tag on a line is taken, so each word is expected on a line of its own.
std::vector<Word> WordsOf(const std::string& xhtml) {
  std::vector<Word> words;
  const std::regex pageTag("<page ");
  const std::regex wordTag(
      "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)"
      "</word>");
  int page = -1;
  std::istringstream lines(xhtml);
  for (std::string line; std::getline(lines, line);) {
    if (std::regex_search(line, pageTag)) ++page;
    std::smatch m;
    if (std::regex_search(line, m, wordTag)) {
      words.push_back(
          {page, std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4]), m[5]});
    }
  }
  return words;
}

// Writes the canvas as a PDF and reads its words back. The file is named
// for this process too: test runs of other build folders at the same time
// would otherwise write and remove the same file.
std::vector<Word> ReadBack(const RecordedCanvas& canvas, const std::string& name) {
  // Both the process id and the sheet's name go into the file name. Each entry of the table then
  // writes its own file, even within one run.
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() /
      ("kv-boxes-" + std::to_string(::getpid()) + "-" + name + ".pdf");
  {
    std::ofstream out(file, std::ios::binary);
    // Returning the stream's state lets a failed write report false back to the writer.
    WriteTypesetPdf(canvas, [&](const unsigned char* data, unsigned int length) {
      out.write(reinterpret_cast<const char*>(data), length);
      return static_cast<bool>(out);
    });
  }
  // The path is single-quoted for the shell. The trailing "-" sends the XHTML to standard output,
  // which is captured here.
  const std::string xhtml = PdfCommand("pdftotext -bbox-layout '" + file.string() + "' -");
  // The file is removed before parsing, since its text is already held in memory.
  std::filesystem::remove(file);
  return WordsOf(xhtml);
}

void ExpectInsideAndApart(const std::vector<Word>& words, double width, double height) {
  // An empty read-back fails here rather than passing every check below with nothing to check.
  ASSERT_FALSE(words.empty());
  for (const Word& w : words) {
    EXPECT_GE(w.xMin, kMargin - kSlack) << "page " << w.page << ": " << w.text;
    EXPECT_LE(w.xMax, width - kMargin + kSlack) << "page " << w.page << ": " << w.text;
    EXPECT_GE(w.yMin, kMargin - kSlack) << "page " << w.page << ": " << w.text;
    EXPECT_LE(w.yMax, height - kMargin + kSlack) << "page " << w.page << ": " << w.text;
  }
  // Every pair of words is compared once. Pairs on different pages are skipped.
  for (std::size_t i = 0; i < words.size(); ++i) {
    for (std::size_t j = i + 1; j < words.size(); ++j) {
      const Word& a = words[i];
      const Word& b = words[j];
      if (a.page != b.page) continue;
      // Two boxes are apart when they are separated on either axis, with kSlack of overlap
      // allowed. For example, a.xMax = 100.03 and b.xMin = 100 gives 100.03 <= 100.05, so the
      // boxes are apart.
      const bool apart = a.xMax <= b.xMin + kSlack || b.xMax <= a.xMin + kSlack ||
                         a.yMax <= b.yMin + kSlack || b.yMax <= a.yMin + kSlack;
      EXPECT_TRUE(apart) << "page " << a.page << ": \"" << a.text << "\" (" << a.xMin << ","
                         << a.yMin << "-" << a.xMax << "," << a.yMax << ") overlaps \"" << b.text
                         << "\" (" << b.xMin << "," << b.yMin << "-" << b.xMax << "," << b.yMax
                         << ")";
    }
  }
}

// One format to typeset. The digit count is used for all four numbers, and mixed sets both sides
// as mixed numbers.
struct Sheet {
  const char* type;
  std::int16_t digits;
  bool mixed;
  bool missing;
  int across;
  int down;
};

// The formats of the grid's table (sheet_grid_test.cpp).
const Sheet kSheets[] = {
    {"Addition", 1, false, false, 3, 3},        {"Addition", 1, false, false, 4, 5},
    {"Addition", 1, false, false, 4, 10},       {"Addition", 1, false, false, 5, 10},
    {"Addition", 1, false, true, 4, 5},         {"Addition", 1, true, false, 5, 10},
    {"Addition", 2, false, false, 4, 5},        {"Addition", 2, false, false, 5, 10},
    {"Addition", 2, true, false, 5, 10},        {"Subtraction", 1, false, false, 4, 10},
    {"Multiplication", 1, false, false, 4, 10}, {"Multiplication", 2, false, false, 4, 10},
    {"Division", 1, false, false, 4, 10},       {"Division", 2, true, false, 5, 10},
    {"Comparison", 1, false, false, 5, 10},     {"Comparison", 2, false, false, 5, 10},
};

// Builds the trace label and the file name. For example, {"Addition", 1, false, true, 4, 5} on
// Letter gives "Addition-1-missing-4x5-Letter". No two entries of kSheets give the same name.
std::string NameOf(const Sheet& s, Paper paper) {
  return std::string(s.type) + "-" + std::to_string(s.digits) + (s.mixed ? "-mixed" : "") +
         (s.missing ? "-missing" : "") + "-" + std::to_string(s.across) + "x" +
         std::to_string(s.down) + (paper == Paper::kA4 ? "-A4" : "-Letter");
}

TEST(PdfBoxes, WorksheetsAndTheirKeysStayInsideTheMarginsWithNoWordOverAnother) {
  for (Paper paper : {Paper::kLetter, Paper::kA4}) {
    for (const Sheet& s : kSheets) {
      const std::string name = NameOf(s, paper);
      SCOPED_TRACE(name);
      RecordedCanvas canvas(paper);
      // GTEST_SKIP returns from the whole test, so without the measured face no paper or format is
      // checked.
      if (!MeasuresTheRealFace(canvas)) GTEST_SKIP() << kNoRealFace;
      const WorksheetFormat format =
          MakeFormat({.type = s.type,
                      .across = s.across,
                      .down = s.down,
                      .digits = {s.digits, s.digits, s.digits, s.digits}});
      const ProblemSet set = Draw(format, 2, 7);
      const JobLook look{.missingNumber = s.missing, .mixedLeft = s.mixed, .mixedRight = s.mixed};
      // The worksheets and their key go onto one canvas, so a single PDF and one read-back check
      // both.
      TypesetWorksheets(canvas, format, set, look, "K7M2PXQ4");
      TypesetAnswerKey(canvas, format, set, look, "K7M2PXQ4");
      ExpectInsideAndApart(ReadBack(canvas, name), canvas.PageWidth(), canvas.PageHeight());
    }
  }
}

// The worked answer style is checked on Letter paper only.
TEST(PdfBoxes, WorkedKeysStayInsideTheMarginsWithNoWordOverAnother) {
  for (const Sheet& s : kSheets) {
    const std::string name = NameOf(s, Paper::kLetter) + "-worked";
    SCOPED_TRACE(name);
    RecordedCanvas canvas(Paper::kLetter);
    if (!MeasuresTheRealFace(canvas)) GTEST_SKIP() << kNoRealFace;
    const WorksheetFormat format = MakeFormat({.type = s.type,
                                               .across = s.across,
                                               .down = s.down,
                                               .digits = {s.digits, s.digits, s.digits, s.digits}});
    const JobLook look{.missingNumber = s.missing,
                       .mixedLeft = s.mixed,
                       .mixedRight = s.mixed,
                       .answerStyle = AnswerStyle::kWorked};
    // Only the key is typeset here, with no worksheets before it.
    TypesetAnswerKey(canvas, format, Draw(format, 1, 7), look, "K7M2PXQ4");
    ExpectInsideAndApart(ReadBack(canvas, name), canvas.PageWidth(), canvas.PageHeight());
  }
}

TEST(PdfBoxes, AKeyBookletAndTheListOfFormatsStayInsideTheMarginsWithNoWordOverAnother) {
  for (Paper paper : {Paper::kLetter, Paper::kA4}) {
    SCOPED_TRACE(paper == Paper::kA4 ? "A4" : "Letter");
    RecordedCanvas booklet(paper);
    if (!MeasuresTheRealFace(booklet)) GTEST_SKIP() << kNoRealFace;
    const WorksheetFormat format =
        MakeFormat({.type = "Division", .across = 4, .down = 5, .digits = {2, 2, 2, 2}});
    std::vector<ProblemSet> sets;
    // 28 versions, each drawn with its own number from 500 to 527.
    for (std::uint64_t v = 0; v < 28; ++v) sets.push_back(Draw(format, 1, 500 + v));
    std::vector<KeyVersion> versions;
    // Each version holds a pointer into sets. sets is filled completely before this loop, so no
    // later growth can move the problem sets the pointers refer to.
    for (const ProblemSet& set : sets) versions.push_back({&set, "K7M2PXQ4", {}});
    TypesetKeyBooklet(booklet, format, versions);
    ExpectInsideAndApart(ReadBack(booklet, "booklet"), booklet.PageWidth(), booklet.PageHeight());

    // The list needs no check of its own for the face, because the booklet above already skipped
    // for this paper if it was missing.
    RecordedCanvas list(paper);
    std::vector<WorksheetFormat> formats;
    for (int i = 0; i < 70; ++i) {
      // Even entries get a long run of wide letters and odd ones a short name, so long and short
      // names alternate down the list. Every third entry is Multiplication, the rest Comparison.
      formats.push_back(MakeFormat({.name = i % 2 == 0 ? "WWWWWWWWWWWWWWWWWWWW" : "Week",
                                    .type = i % 3 == 0 ? "Multiplication" : "Comparison",
                                    .across = 5,
                                    .down = 10,
                                    .digits = {2, 1, 2, 1}}));
    }
    // Seventy entries run the list past one page, so the check covers its later pages too.
    TypesetFormatList(list, formats, "12-13-2026");
    ExpectInsideAndApart(ReadBack(list, "list"), list.PageWidth(), list.PageHeight());
  }
}

}  // namespace
