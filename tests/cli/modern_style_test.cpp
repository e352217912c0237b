// The page style on the command line: KALVOR2.INI's style for every job,
// --style for one; modern pages on a printer that takes typeset pages, the
// classic ones (said on standard error) on one that takes only bytes; and a
// version's code draws the same problems in both styles. How many sheets a
// job takes and what it says of a format its sheets do not keep depend on
// the widths of the text: those checks measure in the printed face
// (MeasuredCanvas) and skip where cairo or the font is missing.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "cli_test_support.h"
#include "formats/format_codec.h"
#include "testkit/drawn_grid.h"
#include "testkit/format_builder.h"
#include "testkit/measured_canvas.h"
#include "testkit/memory_canvas.h"

namespace {

const std::string kFallback =
    "kalvor2: modern pages need the pdf or cups printer: capture prints the classic pages\n";

WorksheetFormat Weekly() {
  return MakeFormat({.name = "Weekly", .type = "Subtraction", .across = 3, .down = 3});
}

std::vector<std::string> Titles(const MemoryCanvas& canvas) {
  std::vector<std::string> titles;
  for (const DrawnSheet& sheet : canvas.sheets) titles.push_back(sheet.texts.at(0).text);
  return titles;
}

TEST(ModernStyle, TheSettingsStyleAndTheOptionChooseThePages) {
  struct Case {
    PageStyle settings;
    std::vector<std::string> options;
    bool modern;
  };
  const Case cases[] = {
      {PageStyle::kClassic, {}, false},
      {PageStyle::kModern, {}, true},
      {PageStyle::kClassic, {"--style", "modern"}, true},
      {PageStyle::kModern, {"--style", "classic"}, false},
  };
  for (const Case& c : cases) {
    CliFixture cli;
    MemoryCanvas canvas;
    cli.t.printer.canvas = &canvas;
    cli.iniSettings.style = c.settings;
    cli.WriteDataFile(EncodeFormatLine(Weekly()) + "\r\n");
    std::vector<std::string> arguments = {"print", "Weekly", "--seed", "3"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    const CliRun run = cli.Run(arguments);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "seed 3\n");
    ASSERT_EQ(cli.t.printer.jobs.size(), 1u);
    EXPECT_EQ(cli.t.printer.jobs[0].empty(), c.modern);
    EXPECT_EQ(canvas.sheets.empty(), !c.modern);
    EXPECT_EQ(cli.t.printer.notes, std::vector<std::string>{"seed 3"});
  }
}

TEST(ModernStyle, APrinterOfBytesPrintsClassicAndSaysSo) {
  CliFixture classic;
  classic.WriteDataFile(EncodeFormatLine(Weekly()) + "\r\n");
  ASSERT_EQ(classic.Run({"print", "Weekly", "--seed", "3"}).status, 0);

  CliFixture modern;
  modern.WriteDataFile(EncodeFormatLine(Weekly()) + "\r\n");
  const CliRun run = modern.Run({"print", "Weekly", "--seed", "3", "--style", "modern"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, kFallback + "seed 3\n");
  EXPECT_EQ(modern.t.printer.jobs, classic.t.printer.jobs);
}

TEST(ModernStyle, AClassSetWithTheKeysAtTheEnd) {
  CliFixture cli;
  MeasuredCanvas canvas;
  cli.t.printer.canvas = &canvas;
  cli.WriteDataFile(EncodeFormatLine(Weekly()) + "\r\n");
  const CliRun run =
      cli.Run({"print", "Weekly", "--versions", "3", "--style", "modern", "--keys", "end"});
  ASSERT_EQ(run.status, 0) << run.err;
  // Each worksheet carries its version's code, and the booklet's blocks
  // follow in the same order, each headed by its number and code.
  std::vector<std::string> codes;
  std::vector<std::string> blocks;
  for (const DrawnSheet& sheet : canvas.sheets) {
    std::smatch code;
    for (const DrawnText& t : sheet.texts) {
      if (std::regex_match(t.text, code, std::regex(".*-1 +([A-Z2-9]{6,8})")))
        codes.push_back(code[1]);
      if (std::regex_match(t.text, code, std::regex("Version ([0-9]+) +([A-Z2-9]{6,8})"))) {
        EXPECT_EQ(std::stoul(code[1]), blocks.size() + 1);
        blocks.push_back(code[2]);
      }
    }
  }
  ASSERT_EQ(codes.size(), 3u);
  EXPECT_EQ(codes, blocks);
  EXPECT_NE(codes[0], codes[1]);

  // How many sheets each part takes is measured, so it is checked in the
  // printed face only. The plain keys at the end are one booklet: three
  // blocks on one sheet.
  if (!MeasuresTheRealFace(canvas)) GTEST_SKIP() << kNoRealFace;
  const std::vector<std::string> expected = {"Subtracting fractions", "Subtracting fractions",
                                             "Subtracting fractions",
                                             "Answer keys: Subtracting fractions"};
  EXPECT_EQ(Titles(canvas), expected);
  // With the keys after each version: worksheet, key, worksheet, key, ...
  CliFixture after;
  MeasuredCanvas afterCanvas;
  after.t.printer.canvas = &afterCanvas;
  after.WriteDataFile(EncodeFormatLine(Weekly()) + "\r\n");
  ASSERT_EQ(after.Run({"print", "Weekly", "--versions", "2", "--style", "modern"}).status, 0);
  EXPECT_EQ(
      Titles(afterCanvas),
      (std::vector<std::string>{"Subtracting fractions", "Answer key: Subtracting fractions",
                                "Subtracting fractions", "Answer key: Subtracting fractions"}));
}

TEST(ModernStyle, ACodeDrawsTheSameProblemsInBothStyles) {
  // The classic answer sheet's first line gives each answer as a fraction;
  // the modern key gives the same answer as text.
  CliFixture classic;
  classic.WriteDataFile(EncodeFormatLine(Weekly()) + "\r\n");
  ASSERT_EQ(classic.Run({"print", "Weekly", "--seed", "AB2345"}).status, 0);
  const std::vector<std::string> lines = SplitPrintedLines(classic.t.printer.jobs.at(0));
  std::vector<std::pair<long, long>> fractions;
  for (std::size_t row = 0; row < 3; ++row) {
    std::istringstream line(lines.at(66 + 4 + 4 * row));
    for (std::string item; line >> item;) {
      const std::size_t slash = item.find('/');
      fractions.emplace_back(std::stol(item.substr(0, slash)),
                             slash == std::string::npos ? 1 : std::stol(item.substr(slash + 1)));
    }
  }
  ASSERT_EQ(fractions.size(), 9u);

  CliFixture modern;
  MemoryCanvas canvas;
  modern.t.printer.canvas = &canvas;
  modern.WriteDataFile(EncodeFormatLine(Weekly()) + "\r\n");
  ASSERT_EQ(modern.Run({"print", "Weekly", "--seed", "ab2345", "--style", "modern"}).status, 0);
  // Read over every sheet of the key, so that no width decides what is
  // checked.
  std::vector<std::string> answers;
  for (const DrawnSheet& sheet : canvas.sheets) {
    if (sheet.texts.at(0).text.rfind("Answer key", 0) != 0) continue;
    const auto& texts = sheet.texts;
    for (std::size_t i = 0; i + 1 < texts.size(); ++i) {
      if (texts[i].bold && std::regex_match(texts[i].text, std::regex("[0-9]+\\."))) {
        answers.push_back(texts[i + 1].text);
      }
    }
  }
  ASSERT_EQ(answers.size(), 9u);
  for (std::size_t k = 0; k < 9; ++k) {
    const auto [a, b] = fractions[k];
    const std::string whole = std::to_string(a / b);
    const std::string expected =
        a % b == 0 ? whole
        : a < b    ? std::to_string(a) + "/" + std::to_string(b)
                   : whole + " " + std::to_string(a % b) + "/" + std::to_string(b);
    EXPECT_EQ(answers[k], expected) << "problem " << k + 1;
  }
}

TEST(ModernStyle, SheetsThatDoNotKeepTheFormatAreSaidOnceOnStandardError) {
  // Two-digit numbers written as mixed numbers do not stand five across in
  // the printed face.
  const WorksheetFormat wide =
      MakeFormat({.name = "Wide",
                  .across = 5,
                  .down = 10,
                  .digits = {2, 2, 2, 2},
                  .ranges = {{{"50", "99"}, {"50", "99"}, {"10", "12"}, {"10", "12"}}}});
  struct Case {
    std::vector<std::string> options;
    std::size_t versions;
  };
  const Case cases[] = {
      {{"--seed", "3"}, 1},
      {{"--versions", "3", "--keys", "end"}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options[0]);
    CliFixture cli;
    MeasuredCanvas canvas;
    if (!MeasuresTheRealFace(canvas)) GTEST_SKIP() << kNoRealFace;
    cli.t.printer.canvas = &canvas;
    cli.WriteDataFile(EncodeFormatLine(wide) + "\r\n");
    std::vector<std::string> arguments = {"print", "Wide", "--style", "modern", "--mixed", "both"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    const CliRun run = cli.Run(arguments);
    ASSERT_EQ(run.status, 0) << run.err;
    // Every version printed alike, and not as the format asks.
    const std::vector<std::string> shown = DrawnGridWords(canvas, 5);
    ASSERT_EQ(shown.size(), c.versions);
    for (const std::string& grid : shown) EXPECT_EQ(grid, shown[0]);
    ASSERT_EQ(shown[0].rfind("5 across do not fit; ", 0), 0u) << shown[0];
    // The seeds, then the one line, which says what the sheets show.
    std::istringstream lines(run.err);
    std::size_t seeds = 0;
    std::vector<std::string> changes;
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind("seed ", 0) == 0) {
        ++seeds;
      } else {
        changes.push_back(line);
      }
    }
    EXPECT_EQ(seeds, c.versions);
    EXPECT_EQ(changes, std::vector<std::string>{"kalvor2: Wide: " + shown[0]}) << run.err;
  }
  // A format its sheets keep says nothing more than its seed.
  CliFixture kept;
  MeasuredCanvas canvas;
  kept.t.printer.canvas = &canvas;
  kept.WriteDataFile(EncodeFormatLine(Weekly()) + "\r\n");
  EXPECT_EQ(kept.Run({"print", "Weekly", "--seed", "3", "--style", "modern"}).err, "seed 3\n");
  EXPECT_EQ(DrawnGridWords(canvas, 3), std::vector<std::string>{"printed 3 across"});
}

TEST(ModernStyle, ADistinctVersionsCodePrintsItsDistinctSheetAgain) {
  // Numerators 1-2 over 2-3: 16 problems, 9 on the sheet; drawn freely some
  // repeat.
  const WorksheetFormat tiny =
      MakeFormat({.name = "Tiny",
                  .type = "Addition",
                  .across = 3,
                  .down = 3,
                  .ranges = {{{"1", "2"}, {"1", "2"}, {"2", "3"}, {"2", "3"}}}});
  auto sheetTexts = [](const MemoryCanvas& canvas) {
    std::vector<std::string> texts;
    for (const DrawnText& t : canvas.sheets.at(0).texts) texts.push_back(t.text);
    return texts;
  };
  CliFixture first;
  MemoryCanvas printed;
  first.t.printer.canvas = &printed;
  first.WriteDataFile(EncodeFormatLine(tiny) + "\r\n");
  ASSERT_EQ(first
                .Run({"print", "Tiny", "--versions", "1", "--distinct", "--style", "modern",
                      "--no-answers", "--seed", "77"})
                .status,
            0);
  std::string code;
  for (const std::string& text : sheetTexts(printed)) {
    std::smatch m;
    if (std::regex_match(text, m, std::regex("A-1 +([A-Z2-9]{8})"))) code = m[1];
  }
  ASSERT_FALSE(code.empty());
  // The code alone, with KALVOR2.INI silent on distinct problems.
  CliFixture again;
  MemoryCanvas reprinted;
  again.t.printer.canvas = &reprinted;
  again.WriteDataFile(EncodeFormatLine(tiny) + "\r\n");
  const CliRun run =
      again.Run({"print", "Tiny", "--seed", code, "--style", "modern", "--no-answers"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(sheetTexts(reprinted), sheetTexts(printed));
  // Asking for repeats contradicts the code.
  EXPECT_EQ(again.Run({"print", "Tiny", "--seed", code, "--no-distinct"}).status, 2);
}

}  // namespace
