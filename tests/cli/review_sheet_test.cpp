// Review sheets: print A B ... --style modern. The sheets are read back from
// the canvas and checked against arithmetic done here: sections in order
// under their headings, numbers running on through the sheets, each
// sheet's Score total, the key's answer for every number, codes that print
// the whole review again, and every refusal leaving nothing printed. The
// reviews are measured in the printed face where cairo has it
// (MeasuredCanvas); the one check of how many sheets the sections take
// skips where it does not.
#include <gtest/gtest.h>

#include <map>
#include <numeric>
#include <regex>

#include "cli_test_support.h"
#include "formats/format_codec.h"
#include "testkit/format_builder.h"
#include "testkit/measured_canvas.h"
#include "testkit/memory_canvas.h"

namespace {

// The five saved formats most tests write to the data file, called by name on the command line.
// RefusalsPrintNothing edits element 3 ("Share") by position, so reordering this list changes
// which format that case alters.
const std::vector<WorksheetFormat> kFormats = {
    MakeFormat({.name = "Add", .type = "Addition", .across = 4, .down = 5}),
    MakeFormat({.name = "Take away", .type = "Subtraction", .across = 3, .down = 4}),
    MakeFormat({.name = "Times", .type = "Multiplication", .across = 5, .down = 3}),
    MakeFormat({.name = "Share", .type = "Division", .across = 3, .down = 10}),
    MakeFormat({.name = "Which", .type = "Comparison", .across = 4, .down = 3}),
};

// Joins each format's encoded line, each ending in CRLF, into the data file's contents. An empty
// list gives an empty file.
std::string DataFile(const std::vector<WorksheetFormat>& formats) {
  std::string bytes;
  for (const WorksheetFormat& f : formats) bytes += EncodeFormatLine(f) + "\r\n";
  return bytes;
}

// What a print run leaves behind: the CLI result, the canvas the printer drew its sheets onto, and
// the number of print jobs.
struct ReviewRun {
  CliRun run;
  MeasuredCanvas canvas;
  std::size_t jobs = 0;
};

// Runs "print" with the given arguments against a new fixture. The fixture's printer draws into
// the returned canvas, its INI style is set to `style`, and its data file holds `formats`. The
// fixture is local, so only the copied-out run, canvas and job count survive the call.
ReviewRun Review(const std::vector<std::string>& arguments,
                 const std::vector<WorksheetFormat>& formats = kFormats,
                 PageStyle style = PageStyle::kModern) {
  CliFixture cli;
  ReviewRun result;
  cli.t.printer.canvas = &result.canvas;
  cli.iniSettings.style = style;
  cli.WriteDataFile(DataFile(formats));
  std::vector<std::string> all = {"print"};
  all.insert(all.end(), arguments.begin(), arguments.end());
  result.run = cli.Run(all);
  // Read after the run, since the printer's job list fills during it.
  result.jobs = cli.t.printer.jobs.size();
  return result;
}

// A problem number as drawn: bold, digits, then a period. "12." matches; "12", "12)" or a
// plain-weight "12." do not. Both the review reader and KeyAnswers rely on this to find numbers.
bool IsLabel(const DrawnText& t) {
  return t.bold && std::regex_match(t.text, std::regex("[0-9]+\\."));
}

// A problem as the sheet shows it: its number, the texts that follow it.
struct ShownProblem {
  // Parsed by stoi from the label, which stops at the period, so "12." gives 12.
  int number = 0;
  std::vector<std::string> parts;
};

// One sheet as a pupil reads it.
struct ReadSheet {
  std::string title;
  std::string code;  // the last word of the label line
  // Stays -1 when no Score line is found, so a sheet without a total never equals its problem
  // count, which is at least zero.
  int scoreTotal = -1;
  std::vector<std::string> headings;
  std::vector<ShownProblem> problems;
  std::vector<double> sizes;  // of the problems' texts
};

// Reads every drawn sheet on the canvas, key sheets included. It assumes text 0 is the title and
// text 1 the label line; at() throws on a sheet with fewer than two texts. The remaining texts are
// sorted in drawing order: Score line, problem label, other bold text as a heading, and plain text
// as a part of the latest problem.
std::vector<ReadSheet> ReadSheets(const MemoryCanvas& canvas) {
  std::vector<ReadSheet> sheets;
  // regex_match must cover the whole text; the leading ".*" lets anything precede the total. For
  // example, "Name ____ Score ____ / 20" captures 20.
  const std::regex score(".*Score ____ / ([0-9]+)");
  for (const DrawnSheet& drawn : canvas.sheets) {
    ReadSheet sheet;
    sheet.title = drawn.texts.at(0).text;
    const std::string label = drawn.texts.at(1).text;
    // If the label has no blank, rfind gives npos, and npos + 1 wraps to 0, so the whole label
    // becomes the code.
    sheet.code = label.substr(label.rfind(' ') + 1);
    // Starts at 2, past the title and the label line.
    for (std::size_t i = 2; i < drawn.texts.size(); ++i) {
      const DrawnText& t = drawn.texts[i];
      std::smatch m;
      // The Score test comes first, and the label test comes before the bold test. A label is
      // bold, so checking bold first would file problem numbers as headings.
      if (std::regex_match(t.text, m, score)) {
        sheet.scoreTotal = std::stoi(m[1]);
      } else if (IsLabel(t)) {
        sheet.problems.push_back({std::stoi(t.text), {}});
      } else if (t.bold) {
        sheet.headings.push_back(t.text);
      } else if (!sheet.problems.empty() && t.text.rfind("write", 0) != 0) {
        sheet.problems.back().parts.push_back(t.text);
        // Only problem parts record a size, so the one-size check in the first test covers problem
        // texts and not headings or titles.
        sheet.sizes.push_back(t.size);
      }
    }
    sheets.push_back(sheet);
  }
  return sheets;
}

// The answer written as the key writes it: lowest terms, a mixed number
// above 1, a whole number alone; a comparison by its sign.
std::string ExpectedAnswer(const ShownProblem& p) {
  // Numeric parts are collected in drawing order. Any other part except "=" becomes the sign, and
  // a later one replaces an earlier one.
  std::vector<long> n;
  std::string sign;
  for (const std::string& part : p.parts) {
    if (std::regex_match(part, std::regex("[0-9]+"))) {
      n.push_back(std::stol(part));
    } else if (part != "=") {
      sign = part;
    }
  }
  // Anything but two fractions (four numbers) is marked "?".
  if (n.size() != 4) return "?";
  const long a = n[0], b = n[1], c = n[2], d = n[3];  // a/b op c/d
  // No sign means a comparison, decided by cross-multiplying a*d against c*b. For 2/3 against 3/5,
  // 10 > 9 gives ">".
  if (sign.empty()) return a * d < c * b ? "<" : a * d > c * b ? ">" : "=";
  long top = 0, bottom = 0;
  if (sign == "+") top = a * d + c * b, bottom = b * d;
  // The minus is U+2212, not the ASCII hyphen, so a hyphen sign matches none of these four
  // branches.
  if (sign == "\u2212") top = a * d - c * b, bottom = b * d;
  if (sign == "\u00D7") top = a * c, bottom = b * d;
  // Dividing multiplies by the reciprocal: a/b ÷ c/d = (a*d)/(b*c). For 3/4 ÷ 3/8, that is 24/12.
  if (sign == "\u00F7") top = a * d, bottom = b * c;
  // std::gcd is non-negative, so a negative difference keeps its sign in `top`. For 1/4 − 1/2 =
  // −2/8, the gcd of 2 gives −1/4, which falls through to "-1/4".
  const long g = std::gcd(top, bottom);
  top /= g;
  bottom /= g;
  // A whole result prints alone: 24/12 reduces to 2/1 and gives "2".
  if (top % bottom == 0) return std::to_string(top / bottom);
  // Above 1, the result is a mixed number. For 5/6 + 2/3 = 27/18, this reduces to 3/2 and gives "1
  // 1/2".
  if (top > bottom) {
    return std::to_string(top / bottom) + " " + std::to_string(top % bottom) + "/" +
           std::to_string(bottom);
  }
  return std::to_string(top) + "/" + std::to_string(bottom);
}

// The key's answer for each number.
std::map<int, std::string> KeyAnswers(const DrawnSheet& sheet) {
  std::map<int, std::string> answers;
  // A key's answer is the text drawn right after each label. The i + 1 bound keeps a label that is
  // the sheet's last text from reading past the end. A repeated number keeps its later answer.
  for (std::size_t i = 0; i + 1 < sheet.texts.size(); ++i) {
    if (IsLabel(sheet.texts[i])) answers[std::stoi(sheet.texts[i].text)] = sheet.texts[i + 1].text;
  }
  return answers;
}

// A key sheet is one whose title begins with "Answer key".
bool IsKey(const DrawnSheet& sheet) { return sheet.texts.at(0).text.rfind("Answer key", 0) == 0; }

TEST(ReviewSheet, SectionsInOrderNumberedOnWithEachSheetsTotalAndAnExactKey) {
  struct Case {
    std::vector<std::string> arguments;
    std::vector<std::string> headings;  // in order over the sheets
    // Problems expected per section. The first case gives no --each and expects 5.
    int each;
  };
  const Case cases[] = {
      {{"Add", "Times", "--seed", "7"}, {"Adding fractions", "Multiplying fractions"}, 5},
      {{"Which", "Share", "Take away", "Add", "--each", "8", "--seed", "12"},
       {"Comparing fractions", "Dividing fractions", "Subtracting fractions", "Adding fractions"},
       8},
      {{"Add", "Take away", "Times", "Share", "Which", "--each", "1"},
       {"Adding fractions", "Subtracting fractions", "Multiplying fractions", "Dividing fractions",
        "Comparing fractions"},
       1},
      // 40 of a 3-across format are taller than a sheet: the section goes on.
      {{"Share", "Add", "--each", "40", "--seed", "5"},
       {"Dividing fractions", "Dividing fractions (continued)", "Adding fractions"},
       40},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments = c.arguments;
    // Added here, so `sections` below counts only the case's own options.
    arguments.insert(arguments.end(), {"--style", "modern"});
    SCOPED_TRACE(arguments[0] + " ...");
    const ReviewRun r = Review(arguments);
    ASSERT_EQ(r.run.status, 0) << r.run.err;
    // The review sheets and their key come out as a single print job.
    EXPECT_EQ(r.jobs, 1u);
    std::vector<ReadSheet> sheets;
    std::map<int, std::string> key;
    MemoryCanvas keyPart;
    // Key sheets are gathered into one map, and the others are read. All checks run after this
    // loop, so a key drawn after the review still answers every number.
    for (std::size_t s = 0; s < r.canvas.sheets.size(); ++s) {
      const DrawnSheet& drawn = r.canvas.sheets[s];
      if (IsKey(drawn)) {
        for (const auto& [number, answer] : KeyAnswers(drawn)) key[number] = answer;
        continue;
      }
      // ReadSheets takes a whole canvas, so each review sheet is wrapped in a canvas of its own to
      // be read alone.
      MemoryCanvas one;
      one.sheets.push_back(drawn);
      sheets.push_back(ReadSheets(one).at(0));
    }
    ASSERT_FALSE(sheets.empty());
    std::vector<std::string> headings;
    int next = 1;
    for (const ReadSheet& sheet : sheets) {
      EXPECT_EQ(sheet.title, "Fractions review");
      // Every sheet carries the first sheet's 8-character code.
      EXPECT_EQ(sheet.code, sheets[0].code);
      EXPECT_EQ(sheet.code.size(), 8u);
      headings.insert(headings.end(), sheet.headings.begin(), sheet.headings.end());
      // A sheet's total counts only the problems on that sheet, so a section that runs onto the
      // next sheet splits its total between them.
      EXPECT_EQ(sheet.scoreTotal, static_cast<int>(sheet.problems.size()));
      // One size of type on a sheet.
      for (double size : sheet.sizes) EXPECT_DOUBLE_EQ(size, sheet.sizes.front());
      // Numbers start at 1 and run on across sheets. Each one must have a key entry before its
      // answer is compared.
      for (const ShownProblem& p : sheet.problems) {
        EXPECT_EQ(p.number, next++);
        ASSERT_TRUE(key.count(p.number)) << p.number;
        EXPECT_EQ(key[p.number], ExpectedAnswer(p)) << "problem " << p.number;
      }
    }
    EXPECT_EQ(headings, c.headings);
    // Each option in these cases takes one value, so there are as many sections as arguments less
    // twice the options. For Which/Share/"Take away"/Add with --each 8 --seed 12: 8 − 2×2 = 4
    // sections, so 4×8 = 32 problems.
    const int sections = static_cast<int>(c.arguments.size()) -
                         static_cast<int>(std::count_if(
                             c.arguments.begin(), c.arguments.end(),
                             [](const std::string& a) { return a.rfind("--", 0) == 0; })) *
                             2;
    EXPECT_EQ(next - 1, sections * c.each);
    // The key answers exactly the printed numbers, none extra.
    EXPECT_EQ(key.size(), static_cast<std::size_t>(next - 1));
  }
}

TEST(ReviewSheet, SmallSectionsShareASheetAndNoneIsSplit) {
  // Four sections of five: one sheet and its key, as printed.
  ReviewRun r = Review({"Add", "Take away", "Times", "Share", "--seed", "3", "--style", "modern"});
  // The skip is decided after the run, from the canvas's own measuring.
  if (!MeasuresTheRealFace(r.canvas)) GTEST_SKIP() << kNoRealFace;
  ASSERT_EQ(r.run.status, 0) << r.run.err;
  // 20 problems fit on one sheet, so the print is that sheet followed by its key.
  ASSERT_EQ(r.canvas.sheets.size(), 2u);
  EXPECT_FALSE(IsKey(r.canvas.sheets[0]));
  EXPECT_TRUE(IsKey(r.canvas.sheets[1]));
  const ReadSheet sheet = ReadSheets(r.canvas)[0];
  // 4 sections × the default 5.
  EXPECT_EQ(sheet.scoreTotal, 20);
  EXPECT_EQ(sheet.headings,
            (std::vector<std::string>{"Adding fractions", "Subtracting fractions",
                                      "Multiplying fractions", "Dividing fractions"}));
}

TEST(ReviewSheet, TheWorkedKeyAnswersEveryNumber) {
  // Three formats at the default of 5 each, with a worked key.
  const ReviewRun r =
      Review({"Add", "Share", "Which", "--seed", "9", "--answers", "worked", "--style", "modern"});
  ASSERT_EQ(r.run.status, 0) << r.run.err;
  std::map<int, std::string> key;
  for (const DrawnSheet& drawn : r.canvas.sheets) {
    if (!IsKey(drawn)) continue;
    for (const auto& [number, answer] : KeyAnswers(drawn)) key[number] = answer;
  }
  const std::vector<ReadSheet> sheets = ReadSheets(r.canvas);
  int problems = 0;
  for (const ReadSheet& sheet : sheets) {
    // The title filter leaves out the key sheets that ReadSheets also read.
    if (sheet.title != "Fractions review") continue;
    for (const ShownProblem& p : sheet.problems) {
      ++problems;
      // map::operator[] inserts an empty answer for a number the key lacks, so a missing answer
      // fails here rather than throwing.
      EXPECT_EQ(key[p.number], ExpectedAnswer(p)) << p.number;
    }
  }
  // 3 sections × 5.
  EXPECT_EQ(problems, 15);
}

// Each match of "code " followed by eight capitals or digits in standard error, in the order they
// appear.
std::vector<std::string> CodesOf(const std::string& err) {
  std::vector<std::string> codes;
  const std::regex line("code ([A-Z0-9]{8})");
  for (auto it = std::sregex_iterator(err.begin(), err.end(), line); it != std::sregex_iterator();
       ++it) {
    codes.push_back((*it)[1]);
  }
  return codes;
}

// The sheets (and keys) that carry the code, as drawn.
std::vector<std::vector<std::string>> SheetsOf(const MemoryCanvas& canvas,
                                               const std::string& code) {
  std::vector<std::vector<std::string>> texts;
  for (const DrawnSheet& sheet : canvas.sheets) {
    if (sheet.texts.at(1).text.find(code) == std::string::npos) continue;
    std::vector<std::string> one;
    for (const DrawnText& t : sheet.texts) one.push_back(t.text);
    texts.push_back(one);
  }
  return texts;
}

TEST(ReviewSheet, EachVersionsCodePrintsItsWholeReviewAgain) {
  const std::vector<std::string> review = {"Times", "Which",   "Add",    "--each",
                                           "6",     "--style", "modern", "--proper"};
  // Three versions with their keys at the end.
  std::vector<std::string> set = review;
  set.insert(set.end(), {"--versions", "3", "--keys", "end"});
  const ReviewRun first = Review(set);
  ASSERT_EQ(first.run.status, 0) << first.run.err;
  const std::vector<std::string> codes = CodesOf(first.run.err);
  // One code per version.
  ASSERT_EQ(codes.size(), 3u);
  // Every version draws every section anew.
  EXPECT_NE(SheetsOf(first.canvas, codes[0])[0], SheetsOf(first.canvas, codes[1])[0]);
  for (const std::string& code : codes) {
    SCOPED_TRACE(code);
    // Without --proper: the code holds the choices it was printed with.
    std::vector<std::string> again = {"Times",   "Which",  "Add",    "--each", "6",
                                      "--style", "modern", "--seed", code};
    const ReviewRun reprint = Review(again);
    ASSERT_EQ(reprint.run.status, 0) << reprint.run.err;
    // A reprint reports only the code it was given.
    EXPECT_EQ(CodesOf(reprint.run.err), std::vector<std::string>{code});
    EXPECT_EQ(SheetsOf(reprint.canvas, code), SheetsOf(first.canvas, code));
    // Typed in lower case, it is the same code.
    std::string lower = code;
    // The cast to unsigned char keeps std::tolower away from negative char values.
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    again.back() = lower;
    EXPECT_EQ(SheetsOf(Review(again).canvas, code), SheetsOf(first.canvas, code));
  }
  // The first code prints the whole set again.
  std::vector<std::string> whole = review;
  // The first code plus --versions 3 reprints all three versions and their codes.
  whole.insert(whole.end(), {"--versions", "3", "--keys", "end", "--seed", codes[0]});
  const ReviewRun again = Review(whole);
  EXPECT_EQ(CodesOf(again.run.err), codes);
  // The whole set is compared by sheet count and by text count on each sheet, not by text.
  ASSERT_EQ(again.canvas.sheets.size(), first.canvas.sheets.size());
  for (std::size_t s = 0; s < first.canvas.sheets.size(); ++s) {
    EXPECT_EQ(again.canvas.sheets[s].texts.size(), first.canvas.sheets[s].texts.size());
  }
}

TEST(ReviewSheet, ASameNumericSeedPrintsTheSameSheet) {
  const ReviewRun a = Review({"Add", "Share", "--seed", "77", "--style", "modern"});
  const ReviewRun b = Review({"Add", "Share", "--seed", "77", "--style", "modern"});
  ASSERT_EQ(a.run.status, 0);
  // Equal standard error means the same seed yields the same code.
  EXPECT_EQ(a.run.err, b.run.err);
  ASSERT_EQ(CodesOf(a.run.err).size(), 1u);
  EXPECT_EQ(SheetsOf(a.canvas, CodesOf(a.run.err)[0]), SheetsOf(b.canvas, CodesOf(b.run.err)[0]));
}

TEST(ReviewSheet, RefusalsPrintNothing) {
  // A code of this review, to be given with other formats or --each.
  const ReviewRun coded = Review({"Add", "Share", "--seed", "4", "--style", "modern"});
  const std::string code = CodesOf(coded.run.err).at(0);
  std::vector<WorksheetFormat> edited = kFormats;
  // Changes the second range of "Share" to 2..9, so the saved formats no longer match what the
  // code was printed from.
  edited[3].ranges[1] = {"2", "9"};
  // "Even" gives every range a single value.
  const std::vector<WorksheetFormat> narrow = {
      MakeFormat({.name = "Add", .type = "Addition"}),
      MakeFormat({.name = "Even",
                  .type = "Addition",
                  .ranges = {{{"2", "2"}, {"4", "4"}, {"2", "2"}, {"4", "4"}}}}),
  };
  struct Case {
    const char* what;
    std::vector<std::string> arguments;
    int status;
    std::string says;  // within standard error
    std::vector<WorksheetFormat> formats = kFormats;
    PageStyle style = PageStyle::kModern;
    // False leaves the printer without a canvas, as the "printer of bytes" case needs.
    bool canvas = true;
  };
  const Case cases[] = {
      {"classic by the settings",
       {"Add", "Times"},
       2,
       "add --style modern (or style = modern in KALVOR2.INI)",
       kFormats,
       PageStyle::kClassic},
      {"classic by the option", {"Add", "Times", "--style", "classic"}, 2, "add --style modern"},
      {"a printer of bytes",
       {"Add", "Times"},
       2,
       "capture prints only classic pages",
       kFormats,
       PageStyle::kModern,
       false},
      {"--pages", {"Add", "Times", "--pages", "2"}, 2, "--pages does not apply to a review sheet"},
      {"a name twice", {"Add", "Times", "Add"}, 2, "\"Add\" is given twice"},
      {"nine names",
       {"Add", "Times", "Share", "Which", "Take away", "A", "B", "C", "D"},
       2,
       "\"D\" is one too many"},
      {"--each 0", {"Add", "Times", "--each", "0"}, 2, "--each"},
      {"--each 41", {"Add", "Times", "--each", "41"}, 2, "--each"},
      {"--each for one format", {"Add", "--each", "3"}, 2, "--each is for a review sheet"},
      {"a name that lost its quotes",
       {"Add", "Take", "away"},
       3,
       "no saved format named \"Take\" in KALVOR2.DAT (quote a name with blanks: \"Take away\")"},
      {"a format the choices cannot draw",
       {"Add", "Even", "--denominators", "like"},
       4,
       "the format \"Even\" cannot be printed with these choices",
       narrow},
      {"the missing form and a comparison",
       {"Add", "Which", "--form", "missing"},
       2,
       "--form missing is not offered for \"Which\""},
      {"a code with an edited format",
       {"Add", "Share", "--seed", code},
       4,
       "the code " + code + " was printed from other formats",
       edited},
      {"a code with another --each",
       {"Add", "Share", "--each", "6", "--seed", code},
       4,
       "another --each"},
      {"a code with the formats swapped",
       {"Share", "Add", "--seed", code},
       4,
       "not given in the order"},
      {"a code with one format",
       {"Add", "--seed", code, "--style", "modern"},
       2,
       "is the code of a review sheet"},
  };
  // Each case gets a new fixture and canvas, so nothing from an earlier refusal is counted. The
  // exit status must match, the message must appear in standard error, and no jobs, bytes, sheets
  // or standard output may be produced.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CliFixture cli;
    MemoryCanvas canvas;
    if (c.canvas) cli.t.printer.canvas = &canvas;
    cli.iniSettings.style = c.style;
    cli.WriteDataFile(DataFile(c.formats));
    std::vector<std::string> arguments = {"print"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const CliRun run = cli.Run(arguments);
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    EXPECT_TRUE(cli.t.printer.jobs.empty());
    EXPECT_TRUE(cli.t.printer.bytes.empty());
    EXPECT_TRUE(canvas.sheets.empty());
    EXPECT_TRUE(run.out.empty());
  }
}

// The four numbers of each problem of a printed review, in order: what
// the sheets show, read back.
std::vector<std::vector<std::string>> PrintedNumbers(const MemoryCanvas& canvas) {
  std::vector<std::vector<std::string>> numbers;
  for (const ReadSheet& sheet : ReadSheets(canvas)) {
    if (sheet.title != "Fractions review") continue;
    for (const ShownProblem& p : sheet.problems) {
      std::vector<std::string> four;
      for (const std::string& part : p.parts) {
        if (std::regex_match(part, std::regex("[0-9]+"))) four.push_back(part);
      }
      // As the sheet stacks them: top and bottom of the first, then of the second.
      numbers.push_back(four);
    }
  }
  return numbers;
}

// The same from an exported file, question by question: a/b and c/d.
std::vector<std::vector<std::string>> ExportedNumbers(const std::string& text) {
  // Each "Work out" or "Which sign goes between" question, with the text between the two fractions
  // skipped lazily up to the next digit. The four numbers are returned in the order a, b, c, d.
  std::vector<std::vector<std::string>> numbers;
  const std::regex question(
      "(?:Work out|Which sign goes between) ([0-9]+)/([0-9]+) [^0-9]*?([0-9]+)/([0-9]+)");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), question);
       it != std::sregex_iterator(); ++it) {
    numbers.push_back({(*it)[1], (*it)[2], (*it)[3], (*it)[4]});
  }
  return numbers;
}

TEST(ReviewExport, TheQuestionsAreThoseOfThePrintedReviewEachFormatInItsCategory) {
  struct Case {
    std::vector<std::string> names;
    std::string each;
    std::string seed;
    std::string to;
  };
  // The third case runs all five formats at the largest count.
  const Case cases[] = {
      {{"Add", "Times"}, "5", "42", "gift"},
      {{"Which", "Share", "Take away"}, "7", "9", "moodle-xml"},
      {{"Share", "Add", "Times", "Take away", "Which"}, "40", "31337", "gift"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.names[0] + " ... " + c.to);
    std::vector<std::string> print = c.names;
    print.insert(print.end(), {"--each", c.each, "--seed", c.seed, "--style", "modern"});
    const ReviewRun printed = Review(print);
    ASSERT_EQ(printed.run.status, 0) << printed.run.err;

    CliFixture cli;
    cli.WriteDataFile(DataFile(kFormats));
    std::vector<std::string> exporting = {"export"};
    exporting.insert(exporting.end(), c.names.begin(), c.names.end());
    // --questions takes the place of --each, with the same count and seed.
    exporting.insert(exporting.end(), {"--questions", c.each, "--seed", c.seed, "--to", c.to,
                                       "--math", "text", "--category", "Unit 4/Friday"});
    const CliRun run = cli.Run(exporting);
    ASSERT_EQ(run.status, 0) << run.err;
    // The code of the printed review, which prints it again.
    EXPECT_EQ(run.err, printed.run.err);
    const std::vector<std::vector<std::string>> sheet = PrintedNumbers(printed.canvas);
    // The sheet stacks a/b over and under: n1, d1 ... as top, bottom, top, bottom.
    const std::vector<std::vector<std::string>> questions = ExportedNumbers(run.out);
    ASSERT_EQ(questions.size(), sheet.size());
    // Names × count problems, each matched to the exported question of the same position.
    EXPECT_EQ(sheet.size(), c.names.size() * std::stoul(c.each));
    for (std::size_t k = 0; k < sheet.size(); ++k) {
      EXPECT_EQ(questions[k], sheet[k]) << "problem " << k + 1;
    }
    // One category per format, in order, each before its own questions.
    std::size_t from = 0;
    for (const std::string& name : c.names) {
      const std::string category = "$course$/top/Unit 4/Friday/" + name;
      const std::size_t at = run.out.find(category, from);
      ASSERT_NE(at, std::string::npos) << category;
      // A question named after the format and numbered 1 follows the category.
      const std::size_t firstQuestion = run.out.find(name + " 1", at);
      EXPECT_NE(firstQuestion, std::string::npos);
      from = at + category.size();
    }
  }
}

TEST(ReviewExport, ACodeExportsItsReviewAndRefusesOtherFormats) {
  const ReviewRun printed =
      Review({"Times", "Which", "--each", "4", "--versions", "2", "--proper", "--style", "modern"});
  const std::vector<std::string> codes = CodesOf(printed.run.err);
  ASSERT_EQ(codes.size(), 2u);
  CliFixture cli;
  cli.WriteDataFile(DataFile(kFormats));
  // The export uses the second code without --proper and still matches the reprint of that code.
  const CliRun second = cli.Run({"export", "Times", "Which", "--questions", "4", "--seed", codes[1],
                                 "--to", "gift", "--math", "text"});
  ASSERT_EQ(second.status, 0) << second.err;
  const ReviewRun reprint =
      Review({"Times", "Which", "--each", "4", "--seed", codes[1], "--style", "modern"});
  EXPECT_EQ(ExportedNumbers(second.out), PrintedNumbers(reprint.canvas));
  // Categories without --category: the formats' names.
  EXPECT_NE(second.out.find("$CATEGORY: $course$/top/Times\n"), std::string::npos);
  EXPECT_NE(second.out.find("$CATEGORY: $course$/top/Which\n"), std::string::npos);

  struct Refusal {
    std::vector<std::string> arguments;
    int status;
    std::string says;
  };
  // The refusals reuse one fixture whose data file holds kFormats. --to gift is appended to each.
  const Refusal refusals[] = {
      {{"Times", "Which", "--questions", "5", "--seed", codes[0]}, 4, "another --questions"},
      {{"Which", "Times", "--questions", "4", "--seed", codes[0]}, 4, "not given in the order"},
      {{"Times", "--questions", "4", "--seed", codes[0]}, 2, "is the code of a review"},
      {{"Times", "Times"}, 2, "\"Times\" is given twice"},
      {{"Times", "Nowhere"}, 3, "no saved format named \"Nowhere\""},
      {{"Times", "Which", "--questions", "4", "--seed", codes[0], "--improper"},
       2,
       "--improper asks for another sheet than the code"},
  };
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.says);
    std::vector<std::string> arguments = {"export"};
    arguments.insert(arguments.end(), r.arguments.begin(), r.arguments.end());
    arguments.insert(arguments.end(), {"--to", "gift"});
    const CliRun run = cli.Run(arguments);
    EXPECT_EQ(run.status, r.status) << run.err;
    EXPECT_NE(run.err.find(r.says), std::string::npos) << run.err;
    // A refused export writes nothing to standard output.
    EXPECT_TRUE(run.out.empty());
  }
}

TEST(ReviewExport, DistinctProblemsRepeatNowhereInASectionAndExportAlike) {
  // 2 x 2 x 2 x 2 = 16 problems at most: 12 of them drawn leave repeats
  // unless they are made distinct.
  std::vector<WorksheetFormat> formats = kFormats;
  // Each of the four ranges allows two values.
  formats.push_back(MakeFormat({.name = "Few",
                                .type = "Multiplication",
                                .ranges = {{{"1", "2"}, {"1", "2"}, {"2", "3"}, {"2", "3"}}}}));
  const ReviewRun printed = Review(
      {"Few", "Add", "--each", "12", "--seed", "8", "--distinct", "--style", "modern"}, formats);
  ASSERT_EQ(printed.run.status, 0) << printed.run.err;
  const std::vector<std::vector<std::string>> sheet = PrintedNumbers(printed.canvas);
  // Two sections of 12. "Few" comes first, so it fills entries 0 to 11, and those are compared
  // pairwise.
  ASSERT_EQ(sheet.size(), 24u);
  for (std::size_t a = 0; a < 12; ++a) {
    for (std::size_t b = a + 1; b < 12; ++b) EXPECT_NE(sheet[a], sheet[b]) << a + 1 << " " << b + 1;
  }
  CliFixture cli;
  cli.WriteDataFile(DataFile(formats));
  const CliRun run = cli.Run({"export", "Few", "Add", "--questions", "12", "--seed", "8",
                              "--distinct", "--to", "gift", "--math", "text"});
  ASSERT_EQ(run.status, 0) << run.err;
  // The same seed with --distinct exports the same numbers, in the same order.
  EXPECT_EQ(ExportedNumbers(run.out), sheet);
  // More than the ranges allow: refused, naming the format.
  const ReviewRun refused =
      Review({"Few", "Add", "--each", "17", "--distinct", "--style", "modern"}, formats);
  EXPECT_EQ(refused.run.status, 4);
  EXPECT_NE(refused.run.err.find("the format \"Few\" cannot be printed"), std::string::npos)
      << refused.run.err;
  EXPECT_TRUE(refused.canvas.sheets.empty());
}

}  // namespace
