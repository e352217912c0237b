// Class sets from the command line: N versions in one job, each with its
// own problems and its code on every page; a code reprints its version; the
// sheets line up for handing out.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "cli_test_support.h"
#include "formats/format_codec.h"
#include "print/version_code.h"
#include "testkit/format_builder.h"

namespace {

constexpr int kSheet = 66;

std::string Blanks(std::size_t n) { return std::string(n, ' '); }

// The page label line of a version's worksheet page, as written out by hand:
// 6 blanks, the label, blanks to column 49, the name's underscores from
// column 50, one blank and the code ending at column 76 (20 underscores
// before a six-character code, 18 before a sheet code).
std::string LabelLine(const std::string& label, const std::string& code) {
  return Blanks(6) + label + Blanks(49 - 6 - label.size()) + std::string(26 - code.size(), '_') +
         " " + code;
}
// Its answer header: 5 blanks, ANSWER SHEET, 2 blanks, the label, the code
// ending at column 76.
std::string AnswerLine(const std::string& label, const std::string& code) {
  const std::string front = Blanks(5) + "ANSWER SHEET" + Blanks(2) + label;
  return front + Blanks(76 - code.size() - front.size()) + code;
}

std::vector<std::string> SeedLines(const std::string& err) {
  std::vector<std::string> seeds;
  std::size_t at = 0;
  while (at < err.size()) {
    const std::size_t end = err.find('\n', at);
    const std::string line = err.substr(at, end - at);
    if (line.rfind("seed ", 0) == 0) seeds.push_back(line.substr(5));
    at = end == std::string::npos ? err.size() : end + 1;
  }
  return seeds;
}

// The code at the end of a label or answer line.
std::string CodeOf(const std::string& line) { return line.substr(line.rfind(' ') + 1); }

// The seed a printed code draws from, either kind.
std::uint64_t SeedOfPrintedCode(const std::string& code) {
  if (const SheetCodeReading r = ReadSheetCode(code); r.code) return DrawSeedOfSheetCode(*r.code);
  return SeedOfCode(code);
}

bool IsLabelLine(const std::string& line) {
  return line.size() == 76 && line.find("______") != std::string::npos;
}
bool IsAnswerLine(const std::string& line) {
  return line.find("ANSWER SHEET") != std::string::npos;
}

struct Printed {
  CliRun run;
  std::vector<std::string> lines;
};

Printed Print(const WorksheetFormat& format, std::vector<std::string> options) {
  CliFixture cli;
  cli.WriteDataFile(EncodeFormatLine(format) + "\r\n");
  std::vector<std::string> arguments = {"print", format.name};
  arguments.insert(arguments.end(), options.begin(), options.end());
  Printed printed;
  printed.run = cli.Run(arguments);
  EXPECT_EQ(cli.t.printer.jobs.size(), printed.run.status == 0 ? 1u : 0u) << printed.run.err;
  if (!cli.t.printer.jobs.empty()) printed.lines = SplitPrintedLines(cli.t.printer.jobs[0]);
  return printed;
}

WorksheetFormat Weekly(const std::string& type = "Addition", int down = 3) {
  return MakeFormat({.name = "Weekly", .type = type, .across = 4, .down = down});
}

TEST(ClassSet, EveryVersionHasItsOwnProblemsAndItsCodeOnEveryPage) {
  for (const std::string type : {"Addition", "Comparison"}) {
    SCOPED_TRACE(type);
    const Printed set = Print(Weekly(type), {"--versions", "4", "--pages", "2", "--seed", "99"});
    ASSERT_EQ(set.run.status, 0) << set.run.err;
    const std::vector<std::string> seeds = SeedLines(set.run.err);
    ASSERT_EQ(seeds.size(), 4u);
    EXPECT_EQ(std::set<std::string>(seeds.begin(), seeds.end()).size(), 4u);

    // Worksheet and answer headers, in order, each with its version's code;
    // the lines between them are the version's problems and answers.
    std::vector<std::string> codes;
    std::vector<std::string> versionLines;
    for (const std::string& line : set.lines) {
      if (IsLabelLine(line) || IsAnswerLine(line)) {
        if (codes.empty() || codes.back() != CodeOf(line)) {
          codes.push_back(CodeOf(line));
          versionLines.emplace_back();
        }
      } else if (!versionLines.empty()) {
        versionLines.back() += line + "\n";
      }
    }
    const std::set<std::string> problemSets(versionLines.begin(), versionLines.end());
    ASSERT_EQ(codes.size(), 4u) << "one run of headers per version, worksheets then answers";
    EXPECT_EQ(problemSets.size(), 4u) << "no two versions print the same problems";
    for (std::size_t v = 0; v < codes.size(); ++v) {
      // A set drawn from a numeric seed gets sheet codes.
      EXPECT_TRUE(ReadSheetCode(codes[v]).code.has_value()) << codes[v];
      EXPECT_EQ(std::to_string(SeedOfPrintedCode(codes[v])), seeds[v])
          << "the seed line of version " << v;
    }
  }
}

TEST(ClassSet, TheCodeIsAddedToTheHeaderLinesAndNothingElseMoves) {
  const Printed set = Print(Weekly(), {"--versions", "2", "--seed", "5"});
  ASSERT_EQ(set.run.status, 0) << set.run.err;
  const std::string code = CodeOf(set.lines.at(2));
  EXPECT_EQ(set.lines.at(2), LabelLine("A-1", code));
  // The same version alone, by its code: the same lines.
  const Printed alone = Print(Weekly(), {"--seed", code});
  ASSERT_EQ(alone.run.status, 0) << alone.run.err;
  ASSERT_LE(alone.lines.size(), set.lines.size());
  for (std::size_t i = 0; i < alone.lines.size(); ++i) EXPECT_EQ(set.lines[i], alone.lines[i]) << i;
  // Its answer page header.
  EXPECT_EQ(alone.lines.at(kSheet + 2), AnswerLine("A-1", code));

  // A numeric seed, that of the code included, prints as it always did: the
  // same problems, the header lines without a code.
  const std::string seed = std::to_string(SeedOfPrintedCode(code));
  const Printed numeric = Print(Weekly(), {"--seed", seed});
  ASSERT_EQ(numeric.run.status, 0);
  EXPECT_EQ(numeric.run.err, "seed " + seed + "\n");
  // The version by its code is a set of one: padded to the end of its sheet.
  ASSERT_EQ(alone.lines.size(), 2u * kSheet);
  ASSERT_EQ(numeric.lines.size(), kSheet + 22u);
  for (std::size_t i = numeric.lines.size(); i < alone.lines.size(); ++i) {
    EXPECT_EQ(alone.lines[i], "");
  }
  for (std::size_t i = 0; i < numeric.lines.size(); ++i) {
    if (i == 2) {
      EXPECT_EQ(numeric.lines[i], Blanks(6) + "A-1" + Blanks(40) + std::string(27, '_'));
    } else if (i == kSheet + 2) {
      EXPECT_EQ(numeric.lines[i], Blanks(5) + "ANSWER SHEET" + Blanks(2) + "A-1");
    } else {
      EXPECT_EQ(numeric.lines[i], alone.lines[i]) << i;
    }
  }
}

TEST(ClassSet, ACodeReprintsItsVersionAndTheFirstCodeTheWholeSet) {
  const Printed set = Print(Weekly(), {"--versions", "3", "--pages", "2"});
  ASSERT_EQ(set.run.status, 0) << set.run.err;
  std::vector<std::size_t> starts;
  std::vector<std::string> codes;
  for (std::size_t i = 0; i < set.lines.size(); ++i) {
    if (IsLabelLine(set.lines[i]) && (codes.empty() || codes.back() != CodeOf(set.lines[i]))) {
      codes.push_back(CodeOf(set.lines[i]));
      starts.push_back(i - 2);  // the label line is the third of the page
    }
  }
  ASSERT_EQ(codes.size(), 3u);
  for (std::size_t v = 0; v < 3; ++v) {
    SCOPED_TRACE(codes[v]);
    // Typed in lower case, as a pupil might read it out.
    std::string typed = codes[v];
    for (char& c : typed) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const Printed alone = Print(Weekly(), {"--pages", "2", "--seed", typed});
    ASSERT_EQ(alone.run.status, 0) << alone.run.err;
    EXPECT_EQ(SeedLines(alone.run.err).size(), 1u);
    for (std::size_t i = 0; i < alone.lines.size(); ++i) {
      ASSERT_EQ(set.lines.at(starts[v] + i), alone.lines[i]) << "line " << i;
    }
  }
  const Printed again = Print(Weekly(), {"--versions", "3", "--pages", "2", "--seed", codes[0]});
  EXPECT_EQ(again.lines, set.lines);
  EXPECT_EQ(again.run.err, set.run.err);
}

// The six-character codes printed before the sheet codes: each still
// reprints its version, and a set started from one goes on with its kind.
TEST(ClassSet, ASixCharacterCodeStillReprintsItsVersion) {
  const Printed set = Print(Weekly(), {"--versions", "2", "--seed", "K7M2PX"});
  ASSERT_EQ(set.run.status, 0) << set.run.err;
  std::vector<std::string> codes;
  for (const std::string& line : set.lines) {
    if (IsLabelLine(line) && (codes.empty() || codes.back() != CodeOf(line))) {
      codes.push_back(CodeOf(line));
    }
  }
  ASSERT_EQ(codes.size(), 2u);
  EXPECT_EQ(codes[0], "K7M2PX");
  EXPECT_EQ(ParseVersionCode(codes[1]), codes[1]);
  const Printed second = Print(Weekly(), {"--seed", codes[1]});
  ASSERT_EQ(second.run.status, 0) << second.run.err;
  for (std::size_t i = 0; i < second.lines.size(); ++i) {
    ASSERT_EQ(set.lines.at(2 * kSheet + i), second.lines[i]) << "line " << i;
  }
}

TEST(ClassSet, WithKeysAfterEveryVersionStartsAtTheTopOfASheet) {
  // Down 3: plain answer pages of 22 lines, comparison answer pages of 7.
  for (const std::string type : {"Addition", "Comparison"}) {
    for (const char* pages : {"1", "2", "3"}) {
      SCOPED_TRACE(type + " pages " + pages);
      const Printed set = Print(Weekly(type), {"--versions", "3", "--pages", pages});
      ASSERT_EQ(set.run.status, 0) << set.run.err;
      const int pageCount = std::stoi(pages);
      std::vector<std::size_t> starts;
      std::string last;
      for (std::size_t i = 0; i < set.lines.size(); ++i) {
        if (IsLabelLine(set.lines[i]) && CodeOf(set.lines[i]) != last) {
          last = CodeOf(set.lines[i]);
          starts.push_back(i - 2);
        }
      }
      ASSERT_EQ(starts.size(), 3u);
      for (std::size_t v = 0; v < 3; ++v) {
        EXPECT_EQ(starts[v] % kSheet, 0u) << "version " << v + 1;
        // Its answers come before the next version.
        const std::size_t end = v + 1 < 3 ? starts[v + 1] : set.lines.size();
        int answerPages = 0;
        for (std::size_t i = starts[v]; i < end; ++i) answerPages += IsAnswerLine(set.lines[i]);
        EXPECT_EQ(answerPages, pageCount);
      }
      EXPECT_EQ(set.lines.size() % kSheet, 0u) << "the set ends at the end of a sheet";
    }
  }
}

TEST(ClassSet, WithKeysEndAllWorksheetsComeFirstThenTheAnswersInTheSameOrder) {
  const Printed after = Print(Weekly(), {"--versions", "3", "--pages", "2", "--seed", "12"});
  const Printed end =
      Print(Weekly(), {"--versions", "3", "--pages", "2", "--seed", "12", "--keys", "end"});
  ASSERT_EQ(end.run.status, 0) << end.run.err;
  EXPECT_EQ(end.run.err, after.run.err);
  std::vector<std::string> worksheetCodes;
  std::vector<std::string> answerCodes;
  bool answersBegun = false;
  for (const std::string& line : end.lines) {
    if (IsLabelLine(line)) {
      EXPECT_FALSE(answersBegun) << "a worksheet page after the answers";
      worksheetCodes.push_back(CodeOf(line));
    }
    if (IsAnswerLine(line)) {
      answersBegun = true;
      answerCodes.push_back(CodeOf(line));
    }
  }
  EXPECT_EQ(worksheetCodes, answerCodes);
  ASSERT_EQ(worksheetCodes.size(), 6u);
  // The worksheets are the pupils' sheets, one after the other, as in the set
  // with the keys behind each version.
  for (std::size_t i = 0; i < 3 * 2 * kSheet; ++i) {
    const std::size_t version = i / (2 * kSheet);
    // In the set with keys after, version v starts at a sheet boundary found
    // by its label line.
    std::size_t start = 0;
    std::size_t seen = 0;
    std::string last;
    for (std::size_t j = 0; j < after.lines.size(); ++j) {
      if (IsLabelLine(after.lines[j]) && CodeOf(after.lines[j]) != last) {
        last = CodeOf(after.lines[j]);
        if (seen++ == version) {
          start = j - 2;
          break;
        }
      }
    }
    ASSERT_EQ(end.lines.at(i), after.lines.at(start + i % (2 * kSheet))) << "line " << i;
  }
  // The answer pages follow each other without padding: 3 versions x 2
  // pages x 22 lines.
  EXPECT_EQ(end.lines.size(), 3u * 2u * kSheet + 3u * 2u * 22u);
}

TEST(ClassSet, NoAnswersLeavesOnlyTheWorksheets) {
  const Printed set = Print(Weekly(), {"--versions", "5", "--no-answers"});
  ASSERT_EQ(set.run.status, 0) << set.run.err;
  EXPECT_EQ(set.lines.size(), 5u * kSheet);
  for (const std::string& line : set.lines) EXPECT_FALSE(IsAnswerLine(line));
}

TEST(ClassSet, RangesTooTightForDifferentVersionsAreToldAndStillPrint) {
  // Every number fixed: one problem only, so every version is the same.
  WorksheetFormat fixed =
      MakeFormat({.name = "Fixed",
                  .across = 3,
                  .down = 3,
                  .ranges = {{{"2", "2"}, {"3", "3"}, {"5", "5"}, {"7", "7"}}}});
  const Printed same = Print(fixed, {"--versions", "3"});
  ASSERT_EQ(same.run.status, 0);
  EXPECT_EQ(SeedLines(same.run.err).size(), 3u);
  EXPECT_NE(same.run.err.find("kalvor2: the ranges of \"Fixed\" allow too few problems for 3 "
                              "different versions: 1 differ, the others repeat them\n"),
            std::string::npos)
      << same.run.err;

  // Only the first numerator varies, 1 or 2: 2^9 different sheets, fewer
  // than 99 draws would find by chance without passing over repeats.
  WorksheetFormat tight =
      MakeFormat({.name = "Tight",
                  .across = 3,
                  .down = 3,
                  .ranges = {{{"1", "2"}, {"3", "3"}, {"5", "5"}, {"7", "7"}}}});
  const Printed many = Print(tight, {"--versions", "99", "--no-answers"});
  ASSERT_EQ(many.run.status, 0);
  EXPECT_EQ(many.run.err.find("too few"), std::string::npos) << many.run.err;
  std::set<std::string> sheets;
  for (std::size_t v = 0; v < 99; ++v) {
    std::string sheet;
    for (std::size_t i = 3; i < kSheet; ++i) sheet += many.lines.at(v * kSheet + i) + "\n";
    sheets.insert(sheet);
  }
  EXPECT_EQ(sheets.size(), 99u);
}

}  // namespace

namespace {

// A sheet code settles the sheet: the job's options may only agree with it,
// KALVOR2.INI has no say in its choices, and a format edited since is refused.
struct CodedSheet {
  std::string code;
  std::vector<std::string> lines;
};

CodedSheet PrintCoded(CliFixture& cli, const WorksheetFormat& format,
                      const std::vector<std::string>& options) {
  cli.WriteDataFile(EncodeFormatLine(format) + "\r\n");
  std::vector<std::string> arguments = {"print", format.name, "--versions", "1"};
  arguments.insert(arguments.end(), options.begin(), options.end());
  const CliRun run = cli.Run(arguments);
  EXPECT_EQ(run.status, 0) << run.err;
  CodedSheet sheet;
  if (cli.t.printer.jobs.empty()) return sheet;
  sheet.lines = SplitPrintedLines(cli.t.printer.jobs.back());
  sheet.code = CodeOf(sheet.lines.at(2));
  return sheet;
}

TEST(SheetCodeCommand, TheCodeAloneReprintsItsSheetWhateverKalvorIniSays) {
  CliFixture first;
  const CodedSheet printed = PrintCoded(
      first, Weekly(),
      {"--denominators", "like", "--proper", "--pages", "2", "--form", "missing", "--seed", "31"});
  ASSERT_EQ(printed.code.size(), kSheetCodeLength);
  CliFixture again;
  again.iniSettings.choices = {DenominatorChoice::kUnlike, false, true};
  again.WriteDataFile(EncodeFormatLine(Weekly()) + "\r\n");
  const CliRun run = again.Run({"print", "Weekly", "--seed", printed.code});
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_EQ(again.t.printer.jobs.size(), 1u);
  EXPECT_EQ(SplitPrintedLines(again.t.printer.jobs[0]), printed.lines);
}

TEST(SheetCodeCommand, AnOptionThatAsksForAnotherSheetIsAUsageErrorNamingIt) {
  CliFixture cli;
  const CodedSheet printed = PrintCoded(
      cli, Weekly(), {"--denominators", "like", "--proper", "--mixed", "none", "--seed", "8"});
  ASSERT_FALSE(printed.code.empty());
  struct Case {
    std::vector<std::string> options;
    std::string named;  // empty: the option agrees with the code
  };
  const Case cases[] = {
      {{"--pages", "2"}, "--pages"},
      {{"--pages", "1"}, ""},
      {{"--form", "missing"}, "--form"},
      {{"--denominators", "unlike"}, "--denominators"},
      {{"--denominators", "like"}, ""},
      {{"--improper"}, "--improper"},
      {{"--proper"}, ""},
      // A proper sheet has no whole numbers and nothing to write mixed.
      {{"--no-whole"}, ""},
      {{"--mixed", "both"}, ""},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments = {"print", "Weekly", "--seed", printed.code};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    SCOPED_TRACE(c.options.front());
    const std::size_t jobsBefore = cli.t.printer.jobs.size();
    const CliRun run = cli.Run(arguments);
    if (c.named.empty()) {
      EXPECT_EQ(run.status, 0) << run.err;
      ASSERT_EQ(cli.t.printer.jobs.size(), jobsBefore + 1);
      EXPECT_EQ(SplitPrintedLines(cli.t.printer.jobs.back()), printed.lines);
    } else {
      EXPECT_EQ(run.status, 2);
      EXPECT_NE(run.err.find(c.named + " asks for another sheet than the code " + printed.code),
                std::string::npos)
          << run.err;
      EXPECT_EQ(cli.t.printer.jobs.size(), jobsBefore) << "nothing printed";
    }
  }
}

TEST(SheetCodeCommand, AFormatChangedSinceTheCodeIsRefusedNamingIt) {
  CliFixture cli;
  const CodedSheet printed = PrintCoded(cli, Weekly(), {"--seed", "77"});
  ASSERT_FALSE(printed.code.empty());
  WorksheetFormat edited = Weekly();
  edited.ranges[2] = {"2", "8"};
  cli.WriteDataFile(EncodeFormatLine(edited) + "\r\n");
  const std::size_t jobsBefore = cli.t.printer.jobs.size();
  const CliRun run = cli.Run({"print", "Weekly", "--seed", printed.code});
  EXPECT_EQ(run.status, 4);
  EXPECT_NE(run.err.find("the format \"Weekly\" has changed since the code " + printed.code),
            std::string::npos)
      << run.err;
  EXPECT_EQ(cli.t.printer.jobs.size(), jobsBefore);
  // Renamed, it is the same format.
  WorksheetFormat renamed = Weekly();
  renamed.name = "Friday";
  cli.WriteDataFile(EncodeFormatLine(renamed) + "\r\n");
  const CliRun byNewName = cli.Run({"print", "Friday", "--seed", printed.code});
  EXPECT_EQ(byNewName.status, 0) << byNewName.err;
}

TEST(SheetCodeCommand, AMistypedCodeIsRefusedAndNeverDrawn) {
  CliFixture cli;
  const CodedSheet printed = PrintCoded(cli, Weekly(), {"--seed", "5"});
  ASSERT_EQ(printed.code.size(), kSheetCodeLength);
  std::string swapped = printed.code;
  std::swap(swapped[3], swapped[4]);
  std::string typo = printed.code;
  typo[5] = typo[5] == 'A' ? 'B' : 'A';
  for (const std::string& bad : {swapped, typo}) {
    if (bad == printed.code) continue;
    SCOPED_TRACE(bad);
    const std::size_t jobsBefore = cli.t.printer.jobs.size();
    const CliRun run = cli.Run({"print", "Weekly", "--seed", bad});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("is no code: its check character does not fit"), std::string::npos)
        << run.err;
    EXPECT_EQ(cli.t.printer.jobs.size(), jobsBefore);
  }
}

}  // namespace

namespace {

// The export follows a sheet code as print does: its choices, whatever
// KALVOR2.INI says, and the same refusals.
TEST(SheetCodeCommand, ExportFollowsTheCode) {
  CliFixture cli;
  const CodedSheet printed =
      PrintCoded(cli, Weekly(), {"--denominators", "like", "--proper", "--seed", "19"});
  ASSERT_EQ(printed.code.size(), kSheetCodeLength);
  const SheetCode code = *ReadSheetCode(printed.code).code;
  const std::string drawSeed = std::to_string(DrawSeedOfSheetCode(code));

  cli.iniSettings.choices = {DenominatorChoice::kUnlike, false, true};
  const CliRun byCode =
      cli.Run({"export", "Weekly", "--to", "gift", "--math", "text", "--seed", printed.code});
  ASSERT_EQ(byCode.status, 0) << byCode.err;
  const CliRun bySeed = cli.Run({"export", "Weekly", "--to", "gift", "--math", "text", "--seed",
                                 drawSeed, "--denominators", "like", "--proper"});
  ASSERT_EQ(bySeed.status, 0) << bySeed.err;
  EXPECT_EQ(byCode.out, bySeed.out);

  struct Refusal {
    std::vector<std::string> options;
    int status;
    std::string said;
  };
  const Refusal refusals[] = {
      {{"--improper"}, 2, "--improper asks for another sheet than the code " + printed.code},
      {{"--denominators", "any"}, 2, "--denominators asks for another sheet"},
  };
  for (const Refusal& r : refusals) {
    std::vector<std::string> arguments = {"export", "Weekly", "--to",
                                          "gift",   "--seed", printed.code};
    arguments.insert(arguments.end(), r.options.begin(), r.options.end());
    const CliRun run = cli.Run(arguments);
    EXPECT_EQ(run.status, r.status) << r.options.front();
    EXPECT_NE(run.err.find(r.said), std::string::npos) << run.err;
    EXPECT_TRUE(run.out.empty());
  }

  WorksheetFormat edited = Weekly();
  edited.downCount = 4;
  cli.WriteDataFile(EncodeFormatLine(edited) + "\r\n");
  const CliRun changed = cli.Run({"export", "Weekly", "--to", "gift", "--seed", printed.code});
  EXPECT_EQ(changed.status, 4);
  EXPECT_NE(changed.err.find("has changed since the code " + printed.code), std::string::npos)
      << changed.err;

  // A sheet in the missing-number form: the questions ask for the missing
  // numerator, as --form missing does.
  CliFixture missing;
  const CodedSheet form = PrintCoded(missing, Weekly(), {"--form", "missing", "--seed", "3"});
  const SheetCode missingCode = *ReadSheetCode(form.code).code;
  const CliRun byMissingCode =
      missing.Run({"export", "Weekly", "--to", "gift", "--math", "text", "--seed", form.code});
  ASSERT_EQ(byMissingCode.status, 0) << byMissingCode.err;
  EXPECT_NE(byMissingCode.out.find("Find the missing number"), std::string::npos)
      << byMissingCode.out;
  const CliRun byMissingSeed =
      missing.Run({"export", "Weekly", "--to", "gift", "--math", "text", "--seed",
                   std::to_string(DrawSeedOfSheetCode(missingCode)), "--form", "missing"});
  EXPECT_EQ(byMissingCode.out, byMissingSeed.out);
  const CliRun plainAsked =
      missing.Run({"export", "Weekly", "--to", "gift", "--seed", form.code, "--form", "plain"});
  EXPECT_EQ(plainAsked.status, 2);
  EXPECT_NE(plainAsked.err.find("--form asks for another sheet"), std::string::npos)
      << plainAsked.err;
}

}  // namespace
