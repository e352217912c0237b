// kalvor2 list on a data file with odd records: a name the recall list shows
// as "UnNamed", terminal control bytes in a name, code page 437 letters, a
// line cut short, an empty line, a line ended by LF alone and a last line
// without its line end.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "cli_test_support.h"
#include "testkit/test_helpers.h"

namespace {

std::string OddFile() {
  return ReadFileBytes(std::string(KV_SOURCE_DIR) + "/tests/cli/odd_formats.dat");
}

// The rows of the fixture as the table shows them: a person at a terminal
// reads the control bytes of the name "<ESC>[31mRED<BEL>" as \x1b and \x07
// (the NAME column then 15 wide), a pipe gets them as they are (9 wide).
struct Table {
  std::size_t nameWidth;
  std::string red;

  std::string Row(const std::string& name, std::size_t shownWidth, const std::string& rest) const {
    const std::string line = name + std::string(nameWidth - shownWidth, ' ') + "  " + rest;
    return line.substr(0, line.find_last_not_of(' ') + 1) + "\n";
  }
  // The line that names the order of the four numbers, then the headings.
  std::string Header() const {
    return "D1-D4, RANGE1-RANGE4: numerator 1, numerator 2, denominator 1, denominator 2\n" +
           Row("NAME", 4,
               "TYPE            ACROSS  DOWN  D1  D2  D3  D4  RANGE1  RANGE2  RANGE3  RANGE4");
  }
  std::string Week() const {
    return Row("WEEK 3", 6,
               "Addition             4     5   1   2   1   2  1-9     10-99   1-9     10-99");
  }
  std::string UnNamed() const {
    return Row("UnNamed", 7,
               "Subtraction          3     4   1   1   1   1  2-9     1-8     2-2     2-2");
  }
  std::string Red() const {
    return Row(red, nameWidth,
               "Multiplication       3     3   1   1   1   1  1-9     1-9     1-9     1-9");
  }
  std::string Cafe() const {
    return Row("Caf\xC3\xA9 \xC3\x9F\xC2\xBD", 7,
               "Division             5    10   2   2   2   2  10-99   10-99   10-99   10-99");
  }
  std::string Short() const { return Row("Short", 5, "Comparison           4"); }
  std::string Empty() const { return "\n"; }
  std::string Padded() const {
    return Row("Padded", 6,
               "Addition             3     3   1   1   1   1  2-9     1-8     1-9     1-9");
  }
};

TEST(ListCommand, OddRecordsInAllThreeOrdersForAPersonAndForAPipe) {
  const Table kTerminal{15, "\\x1b[31mRED\\x07"};
  const Table kPipe{9, "\x1b[31mRED\x07"};
  for (const bool terminal : {true, false}) {
    SCOPED_TRACE(terminal ? "terminal" : "pipe");
    const Table& t = terminal ? kTerminal : kPipe;
    struct Case {
      std::vector<std::string> arguments;
      std::string table;
    };
    const std::vector<Case> cases = {
        {{"list"},
         t.Header() + t.Week() + t.UnNamed() + t.Red() + t.Cafe() + t.Short() + t.Empty() +
             t.Padded()},
        // By the stored name, byte by byte: the two empty names first in file
        // order, ESC (27) before the blank (32) of "  Padded  ".
        {{"list", "--by", "name"},
         t.Header() + t.UnNamed() + t.Empty() + t.Red() + t.Padded() + t.Cafe() + t.Short() +
             t.Week()},
        // By type: A, C, D, M, S, each in file order, then the line without one.
        {{"list", "--by=type"},
         t.Header() + t.Week() + t.Padded() + t.Short() + t.Cafe() + t.Red() + t.UnNamed() +
             t.Empty()},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.arguments.size() > 1 ? c.arguments[1] : "file order");
      CliFixture cli;
      cli.outputIsTerminal = terminal;
      cli.WriteDataFile(OddFile());
      const CliRun run = cli.Run(c.arguments);
      EXPECT_EQ(run.status, 0);
      EXPECT_EQ(run.err, "");
      EXPECT_EQ(run.out, c.table);
      // Listing changes nothing.
      EXPECT_EQ(cli.t.disk.ReadAll(kFormatFileName), OddFile());
    }
  }
}

TEST(ListCommand, TsvHasTwelveFieldsPerRecordAndNoHeader) {
  CliFixture cli;
  cli.WriteDataFile(OddFile());
  // The whole stored name, outer blanks and all, its control bytes escaped,
  // for a pipe and a terminal alike.
  for (const bool terminal : {false, true}) {
    cli.outputIsTerminal = terminal;
    const CliRun run = cli.Run({"list", "--tsv", "--by", "type"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out,
              "WEEK 3\tAddition\t4\t5\t1\t2\t1\t2\t1-9\t10-99\t1-9\t10-99\n"
              "  Padded  \tAddition\t3\t3\t1\t1\t1\t1\t2-9\t1-8\t1-9\t1-9\n"
              "Short\tComparison\t4\t\t\t\t\t\t\t\t\t\n"
              "Caf\xC3\xA9 \xC3\x9F\xC2\xBD\tDivision\t5\t10\t2\t2\t2\t2\t10-99\t10-99\t10-99\t10-"
              "99\n"
              "\\x1b[31mRED\\x07\tMultiplication\t3\t3\t1\t1\t1\t1\t1-9\t1-9\t1-9\t1-9\n"
              "\tSubtraction\t3\t4\t1\t1\t1\t1\t2-9\t1-8\t2-2\t2-2\n"
              "\t\t\t\t\t\t\t\t\t\t\t\n");
  }
}

// Names that would break a column or a line, a backslash, a name longer than
// the list shows, and its escaped field found again by print --escaped. A
// decoy whose stored name is the field's text itself cannot be drawn (its
// range runs 9 to 1): print finds it only without --escaped.
TEST(ListCommand, TsvNamesComeBackThroughPrintEscaped) {
  CliFixture cli;
  const std::string tail =
      ",\"Addition\",3,3,1,1,1,1,\"1\",\"9\",\"1\",\"9\",\"1\",\"9\",\"1\",\"9\"\r\n";
  const std::string broken =
      ",\"Addition\",3,3,1,1,1,1,\"9\",\"1\",\"1\",\"9\",\"1\",\"9\",\"1\",\"9\"\r\n";
  cli.WriteDataFile("\"tab\there\"" + tail + "\"tab\\there\"" + broken + "\"cr\rhere\"" + tail +
                    "\"back\\slash\"" + tail + "\"a name of thirty characters ok\"" + tail +
                    "\"caf\x82\"" + tail);
  const CliRun list = cli.Run({"list", "--tsv"});
  ASSERT_EQ(list.status, 0);
  std::vector<std::string> names;
  std::istringstream lines(list.out);
  for (std::string line; std::getline(lines, line);)
    names.push_back(line.substr(0, line.find('\t')));
  EXPECT_EQ(names,
            (std::vector<std::string>{"tab\\there", "tab\\\\there", "cr\\rhere", "back\\\\slash",
                                      "a name of thirty characters ok", "caf\xC3\xA9"}));
  for (const std::string& name : names) {
    const CliRun print = cli.Run({"print", "--escaped", name, "--seed", "1"});
    EXPECT_EQ(print.status, name == names[1] ? 4 : 0) << name << ": " << print.err;
  }
  EXPECT_EQ(cli.t.printer.jobs.size(), names.size() - 1);
  // The same text as a plain NAME is the decoy's name.
  EXPECT_EQ(cli.Run({"print", "tab\\there"}).status, 4);
  // A plain NAME is read as list shows names: "café" in code page 437.
  EXPECT_EQ(cli.Run({"print", "caf\xC3\xA9", "--seed", "1"}).status, 0);
  EXPECT_EQ(cli.Run({"print", "--escaped", "tab\\q"}).FirstErrorLine(),
            "kalvor2: --escaped: a backslash stands only before \\\\, t, n, r or xHH, not in "
            "\"tab\\x5cq\"");
}

TEST(ListCommand, NoDataFileOrAnEmptyOneListsNothingAndMakesNoFile) {
  for (const bool exists : {false, true}) {
    SCOPED_TRACE(exists ? "empty file" : "no file");
    CliFixture cli;
    if (exists) cli.WriteDataFile("");
    // Without a file, standard error names the folder looked in.
    const std::string said = exists ? "" : "kalvor2: no KALVOR2.DAT in /classes/5b\n";
    const CliRun table = cli.Run({"list"});
    EXPECT_EQ(table.status, 0);
    EXPECT_EQ(table.out, "no saved formats\n");
    EXPECT_EQ(table.err, said);
    const CliRun tsv = cli.Run({"list", "--tsv"});
    EXPECT_EQ(tsv.status, 0);
    EXPECT_EQ(tsv.out, "");
    EXPECT_EQ(tsv.err, said);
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

TEST(CommandLine, HelpAndVersionGoToStandardOutput) {
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--help"}, ""},
      {{"-h"}, ""},
      {{"print", "--help"}, "print"},
      {{"list", "x", "--help"}, "list"}};
  for (const auto& [arguments, command] : cases) {
    CliFixture cli;
    const CliRun run = cli.Run(arguments);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, UsageText(command));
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
