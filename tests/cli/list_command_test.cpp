// kalvor2 list on a data file with odd records: a name the recall list shows
// as "UnNamed", terminal control bytes in a name, code page 437 letters, a
// line cut short, an empty line, a line ended by LF alone and a last line
// without its line end.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "cli/headless.h"
#include "cli_test_support.h"
#include "testkit/test_helpers.h"

namespace {

std::string OddFile() {
  return ReadFileBytes(std::string(KV_SOURCE_DIR) + "/tests/cli/odd_formats.dat");
}

// The rows of the fixture, as the table shows them (NAME column 9 wide).
const std::string kHeader =
    "D1-D4, RANGE1-RANGE4: numerator 1, numerator 2, denominator 1, denominator 2\n"
    "NAME       TYPE            ACROSS  DOWN  D1  D2  D3  D4  RANGE1  RANGE2  RANGE3  RANGE4\n";
const std::string kWeek =
    "WEEK 3     Addition             4     5   1   2   1   2  1-9     10-99   1-9     10-99\n";
const std::string kUnNamed =
    "UnNamed    Subtraction          3     4   1   1   1   1  2-9     1-8     2-2     2-2\n";
const std::string kRed =
    "\xEF\xBF\xBD[31mRED\xEF\xBF\xBD  Multiplication       3     3   1   1   1   1  1-9     1-9 "
    "    1-9     1-9\n";
const std::string kCafe =
    "Caf\xC3\xA9 \xC3\x9F\xC2\xBD    Division             5    10   2   2   2   2  10-99   10-99  "
    " 10-99   10-99\n";
const std::string kShort = "Short      Comparison           4\n";
const std::string kEmpty = "\n";
const std::string kPadded =
    "Padded     Addition             3     3   1   1   1   1  2-9     1-8     1-9     1-9\n";

TEST(ListCommand, OddRecordsInAllThreeOrders) {
  struct Case {
    std::vector<std::string> arguments;
    std::string table;
  };
  const std::vector<Case> cases = {
      {{"list"}, kHeader + kWeek + kUnNamed + kRed + kCafe + kShort + kEmpty + kPadded},
      // By the stored name, byte by byte: the two empty names first in file
      // order, ESC (27) before the blank (32) of "  Padded  ".
      {{"list", "--by", "name"},
       kHeader + kUnNamed + kEmpty + kRed + kPadded + kCafe + kShort + kWeek},
      // By type: A, C, D, M, S, each in file order, then the line without one.
      {{"list", "--by=type"},
       kHeader + kWeek + kPadded + kShort + kCafe + kRed + kUnNamed + kEmpty},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.size() > 1 ? c.arguments[1] : "file order");
    CliFixture cli;
    cli.WriteDataFile(OddFile());
    const CliRun run = cli.Run(c.arguments);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, c.table);
    EXPECT_EQ(run.out.find('\x1b'), std::string::npos) << "a raw control byte reached the terminal";
    // Listing changes nothing.
    EXPECT_EQ(cli.t.disk.ReadAll(kFormatFileName), OddFile());
  }
}

TEST(ListCommand, TsvHasTwelveFieldsPerRecordAndNoHeader) {
  CliFixture cli;
  cli.WriteDataFile(OddFile());
  const CliRun run = cli.Run({"list", "--tsv", "--by", "type"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(
      run.out,
      "WEEK 3\tAddition\t4\t5\t1\t2\t1\t2\t1-9\t10-99\t1-9\t10-99\n"
      "Padded\tAddition\t3\t3\t1\t1\t1\t1\t2-9\t1-8\t1-9\t1-9\n"
      "Short\tComparison\t4\t\t\t\t\t\t\t\t\t\n"
      "Caf\xC3\xA9 \xC3\x9F\xC2\xBD\tDivision\t5\t10\t2\t2\t2\t2\t10-99\t10-99\t10-99\t10-99\n"
      "\xEF\xBF\xBD[31mRED\xEF\xBF\xBD\tMultiplication\t3\t3\t1\t1\t1\t1\t1-9\t1-9\t1-9\t1-9\n"
      "UnNamed\tSubtraction\t3\t4\t1\t1\t1\t1\t2-9\t1-8\t2-2\t2-2\n"
      "\t\t\t\t\t\t\t\t\t\t\t\n");
}

TEST(ListCommand, NoDataFileOrAnEmptyOneListsNothingAndMakesNoFile) {
  for (const bool exists : {false, true}) {
    SCOPED_TRACE(exists ? "empty file" : "no file");
    CliFixture cli;
    if (exists) cli.WriteDataFile("");
    const CliRun table = cli.Run({"list"});
    EXPECT_EQ(table.status, 0);
    EXPECT_EQ(table.out, "no saved formats\n");
    const CliRun tsv = cli.Run({"list", "--tsv"});
    EXPECT_EQ(tsv.status, 0);
    EXPECT_EQ(tsv.out, "");
    EXPECT_EQ(tsv.err, "");
    EXPECT_EQ(cli.t.disk.Exists(kFormatFileName), exists);
  }
}

TEST(ListCommand, UnreadableDataFileIsADiskFailure) {
  CliFixture cli;
  cli.WriteDataFile(OddFile());
  cli.t.disk.FailOn(DiskOp::kReadLine, 71, 1, 2);
  const CliRun run = cli.Run({"list"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err,
            "kalvor2: cannot read KALVOR2.DAT: disk-drive door is open or no disk is in the drive "
            "(code 71)\n");
}

TEST(TerminalText, ControlBytesNeverReachTheTerminalRaw) {
  EXPECT_EQ(TerminalText("plain ~"), "plain ~");
  EXPECT_EQ(TerminalText(std::string("\0\t\x1b\x7f", 4)),
            "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
  // The upper half as its code page 437 character: é, box corner, division sign, no-break blank.
  EXPECT_EQ(TerminalText("\x82\xDA\xF6\xFF"), "\xC3\xA9\xE2\x94\x8C\xC3\xB7\xC2\xA0");
}

TEST(CommandLine, HelpAndVersionGoToStandardOutput) {
  for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
           {"--help"}, {"-h"}, {"print", "--help"}, {"list", "x", "--help"}}) {
    CliFixture cli;
    const CliRun run = cli.Run(arguments);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, UsageText());
  }
  EXPECT_NE(UsageText().find("kalvor2 print [NAME]"), std::string::npos);
  CliFixture cli;
  const CliRun version = cli.Run({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "kalvor2 (KALVORINE 2) 1.1\n");
}

TEST(CommandLine, DoubleDashLetsANameStartWithADash) {
  CliFixture cli;
  cli.WriteDataFile(
      "\"-5 minus\",\"Addition\",4,5,1,1,1,1,\"1\",\"9\",\"1\",\"9\",\"1\",\"9\",\"1\",\"9\"\r\n");
  const CliRun run = cli.Run({"print", "--seed", "3", "--", "-5 minus"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(cli.t.printer.jobs.size(), 1u);
}

}  // namespace
