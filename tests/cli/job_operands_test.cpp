// The NAME and --seed of every command: a name is found by print, show,
// rename, delete and export alike (UTF-8 as list shows it, outer blanks
// dropped, --escaped as list --tsv writes it), and --seed takes a number or
// a version code on print and export alike.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli_test_support.h"
#include "generate/generate_problems.h"
#include "print/job_seed.h"
#include "print/version_code.h"
#include "problems/job_problems.h"
#include "testkit/format_builder.h"
#include "testkit/test_helpers.h"

namespace {

// Builds one data-file record for a 3 by 3 Addition format under the given stored name, and ends
// it in CR LF.
std::string Line(const std::string& storedName) {
  return EncodeFormatLine(
             MakeFormat({.name = storedName, .type = "Addition", .across = 3, .down = 3})) +
         "\r\n";
}

// Stored names as other programs and the screens leave them: a code page 437
// letter (ü is 0x81), blanks around a name, a tab.
const std::vector<std::string> kStored = {
    "Br\x81"
    "che",
    "Weekly", "  Padded  ", "tab\there"};

// Joins the records in kStored order. Tests compare the file after a run with this string to show
// that a refused or read-only command left every byte alone.
std::string DataFile() {
  std::string bytes;
  for (const std::string& name : kStored) bytes += Line(name);
  return bytes;
}

// Each command with NAME where it stands.
struct Command {
  std::string word;
  // Builds the full argument list from the NAME tokens, which may lead with --escaped. The lambdas
  // capture nothing, so they convert to this plain function pointer.
  std::vector<std::string> (*arguments)(const std::vector<std::string>& name);
  // True for rename and delete: after a successful run, the quoted stored name must be gone from
  // the file. For the other commands it must still be there.
  bool changesFile;
};

// Splices the name tokens between the fixed words. For example, With({"print"}, {"--escaped",
// "tab\\there"}, {"--seed", "1"}) gives print --escaped tab\there --seed 1.
std::vector<std::string> With(std::vector<std::string> before, const std::vector<std::string>& name,
                              const std::vector<std::string>& after = {}) {
  before.insert(before.end(), name.begin(), name.end());
  before.insert(before.end(), after.begin(), after.end());
  return before;
}

const Command kCommands[] = {
    {"print",
     [](const auto& n) {
       return With({"print"}, n, {"--seed", "1"});
     },
     false},
    {"show", [](const auto& n) { return With({"show"}, n); }, false},
    {"export",
     [](const auto& n) {
       return With({"export", "--to", "gift"}, n, {"--seed", "1"});
     },
     false},
    {"rename", [](const auto& n) { return With({"rename"}, n, {"Renamed"}); }, true},
    {"delete", [](const auto& n) { return With({"delete"}, n); }, true},
};

TEST(NameOperand, EveryCommandFindsTheNameListShows) {
  struct Case {
    std::vector<std::string> typed;  // --escaped where given, then NAME
    std::string stored;
  };
  // An empty stored name marks a NAME that must not be found. The first case types ü as UTF-8 and
  // expects it to match the code page 437 byte 0x81.
  const Case cases[] = {
      {{"Br\xC3\xBC"
        "che"},
       "Br\x81"
       "che"},
      {{" Weekly"}, "Weekly"},
      {{"Weekly  "}, "Weekly"},
      {{"Padded"}, "  Padded  "},
      {{"--escaped", "tab\\there"}, "tab\there"},
      {{"--escaped",
        "Br\xC3\xBC"
        "che"},
       "Br\x81"
       "che"},
      {{"--escaped", " Br\\x81che"},
       "Br\x81"
       "che"},
      {{"--escaped", "back\\\\slash"}, ""},  // found nowhere: "back\slash" is not stored
      {{"tab\\there"}, ""},                  // without --escaped the backslash is a letter
      {{"Bruche"}, ""},
  };
  for (const Command& command : kCommands) {
    for (const Case& c : cases) {
      const std::vector<std::string> arguments = command.arguments(c.typed);
      // The trace shows back() because, when --escaped is given, it comes first and the name is
      // the last token.
      SCOPED_TRACE(command.word + " " + c.typed.back());
      // A fresh fixture per case means a rename or delete in one case cannot hide a name from the
      // next.
      CliFixture cli;
      cli.WriteDataFile(DataFile());
      const CliRun run = cli.Run(arguments);
      if (c.stored.empty()) {
        // A name that is not found gives status 3 and the "no saved format named" prefix, and
        // leaves the file exactly as written.
        EXPECT_EQ(run.status, 3) << run.err;
        EXPECT_EQ(run.FirstErrorLine().rfind("kalvor2: no saved format named \"", 0), 0u)
            << run.err;
        EXPECT_EQ(cli.t.disk.ReadAll(kFormatFileName), DataFile());
        continue;
      }
      EXPECT_EQ(run.status, 0) << run.err;
      const std::string after = cli.t.disk.ReadAll(kFormatFileName);
      // Quoting the name keeps "Weekly" from matching inside another record. "  Padded  " is
      // checked with its blanks, as stored.
      EXPECT_EQ(after.find("\"" + c.stored + "\"") == std::string::npos, command.changesFile);
    }
  }
}

// Both runs share one fixture. Both are refused with status 2, so the single file check after them
// covers both.
TEST(NameOperand, BlankNamesAndBadEscapesAreUsageErrorsOnEveryCommand) {
  for (const Command& command : kCommands) {
    SCOPED_TRACE(command.word);
    CliFixture cli;
    cli.WriteDataFile(DataFile());
    const CliRun blank = cli.Run(command.arguments({"   "}));
    EXPECT_EQ(blank.status, 2);
    EXPECT_EQ(blank.FirstErrorLine(),
              "kalvor2: " + command.word + " needs a NAME that is not blank");
    const CliRun escape = cli.Run(command.arguments({"--escaped", "tab\\q"}));
    EXPECT_EQ(escape.status, 2);
    EXPECT_EQ(escape.FirstErrorLine(),
              "kalvor2: --escaped: a backslash stands only before \\\\, t, n, r or xHH, not in "
              "\"tab\\x5cq\"");
    EXPECT_EQ(cli.t.disk.ReadAll(kFormatFileName), DataFile());
  }
}

// The new name after --escaped is decoded too: the typed back\\slash, with two backslashes, is
// stored as back\slash.
TEST(NameOperand, RenameEscapedReadsTheNewNameAsItStands) {
  CliFixture cli;
  cli.WriteDataFile(DataFile());
  const CliRun run = cli.Run({"rename", "--escaped", "tab\\there", "back\\\\slash"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(cli.t.disk.ReadAll(kFormatFileName).find("\"back\\slash\""), std::string::npos);
}

TEST(JobSeed, ANumberOrACode) {
  struct Case {
    std::string typed;
    bool read;
    std::uint64_t seed;
    bool isCode;
  };
  // Plain numbers run from 0 to UINT64_MAX, and one past that is refused. A sign, a leading blank
  // or a 0x prefix is refused as well. A code is read with its outer blanks dropped and in either
  // case: " k7m2px " reads as K7M2PX.
  const Case cases[] = {
      {"0", true, 0, false},
      {"4242", true, 4242, false},
      {"18446744073709551615", true, UINT64_MAX, false},
      {"K7M2PX", true, SeedOfCode("K7M2PX"), true},
      {" k7m2px ", true, SeedOfCode("K7M2PX"), true},
      {"18446744073709551616", false, 0, false},
      {"12x", false, 0, false},
      {"-1", false, 0, false},
      {"+1", false, 0, false},
      {" 12", false, 0, false},
      {"0x10", false, 0, false},
      {"K7M2P0", false, 0, false},
      {"", false, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("\"" + c.typed + "\"");
    const std::optional<JobSeed> seed = ReadJobSeed(c.typed);
    ASSERT_EQ(seed.has_value(), c.read);
    // A refused text has no seed or isCode to check.
    if (!seed) continue;
    EXPECT_EQ(seed->seed, c.seed);
    EXPECT_EQ(seed->isCode, c.isCode);
  }
}

// The first problem of a gift export as "n1/d1 + n2/d2".
std::string FirstQuestion(const std::string& gift) {
  // The 9 below is the length of "Work out ". If no "Work out " is present, the result is empty.
  const std::size_t at = gift.find("Work out ");
  if (at == std::string::npos) return {};
  const std::size_t end = gift.find('.', at);
  return gift.substr(at + 9, end - at - 9);
}

TEST(SeedOption, PrintAndExportTakeTheSameSeeds) {
  const WorksheetFormat weekly =
      MakeFormat({.name = "Weekly", .type = "Addition", .across = 3, .down = 3});
  struct Case {
    std::string typed;
    // None of the accepted cases uses seed 0, so 0 can mark a refusal.
    std::uint64_t seed;  // 0: refused
  };
  const Case cases[] = {
      {"4242", 4242},
      {"K7M2PX", SeedOfCode("K7M2PX")},
      {"k7m2px", SeedOfCode("K7M2PX")},
      {"12x", 0},
      {"K7M2P0", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    CliFixture cli;
    cli.WriteDataFile(EncodeFormatLine(weekly) + "\r\n");
    const CliRun print = cli.Run({"print", "Weekly", "--seed", c.typed, "--no-answers"});
    // Print and export run on the same fixture and the same format line, so any difference comes
    // from how each reads --seed.
    const CliRun exported =
        cli.Run({"export", "Weekly", "--to", "gift", "--seed", c.typed, "--math", "text"});
    if (c.seed == 0) {
      const std::string refusal =
          "kalvor2: --seed wants a whole number or a version code, not \"" + c.typed + "\"";
      EXPECT_EQ(print.status, 2);
      EXPECT_EQ(print.FirstErrorLine(), refusal);
      EXPECT_EQ(exported.status, 2);
      EXPECT_EQ(exported.FirstErrorLine(), refusal);
      continue;
    }
    ASSERT_EQ(print.status, 0) << print.err;
    ASSERT_EQ(exported.status, 0) << exported.err;
    // Each command first reports the number it drew with, so a code shows the seed it stands for:
    // K7M2PX and k7m2px report the same number.
    EXPECT_EQ(print.FirstErrorLine(), "seed " + std::to_string(c.seed));
    EXPECT_EQ(exported.FirstErrorLine(), "seed " + std::to_string(c.seed));
    // Question 1 is problem 1 of the job print drew.
    TestRandom random;
    const ProblemSet set = DrawJobProblems(weekly, 1, c.seed, random);
    const auto at = [&](std::size_t table) { return std::to_string(set.tables[table][1][1][1]); };
    // Tables 1 and 2 give the numerators and tables 3 and 4 the denominators, matching the list
    // header's order. So the question reads table1/table3 + table2/table4.
    EXPECT_EQ(FirstQuestion(exported.out), at(1) + "/" + at(3) + " + " + at(2) + "/" + at(4));
  }
}

}  // namespace
