// kalvor2 save, rename, delete and show: the Create flow's rules with the
// screens' words, the ranges stored as the range editor stores them, the
// other records' bytes untouched, and a data file that a failing disk leaves
// as it was.
#include "cli/format_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli_test_support.h"
#include "records/failure.h"
#include "testkit/test_helpers.h"

namespace {

// Builds a save command's arguments in the order the screens take them. more appends one trailing
// flag, such as "--replace".
std::vector<std::string> Save(const std::string& name, const std::string& type,
                              const std::string& across, const std::string& down,
                              const std::string& digits, const std::string& ranges,
                              const std::string& more = "") {
  std::vector<std::string> arguments = {"save",   name, "--type",   type,   "--across", across,
                                        "--down", down, "--digits", digits, "--ranges", ranges};
  if (!more.empty()) arguments.push_back(more);
  return arguments;
}

// Records written by other programs too: a line ended by LF alone and one
// with a name of blanks around it, whose bytes no command may change.
const std::string kWeek =
    "\"WEEK 3\",\"Addition\",4,5,1,2,1,2,\"1\",\"9\",\"10\",\"99\",\"1\",\"9\",\"10\",\"99\"\r\n";
// kLoneLf ends with LF alone and kPadded has blanks around its name. Both must keep their bytes
// through every command.
const std::string kLoneLf =
    "\"lf\",\"Division\",3,3,2,2,2,2,\"10\",\"99\",\"10\",\"99\",\"10\",\"99\",\"10\",\"99\"\n";
const std::string kPadded =
    "\"  pad  \",\"Comparison\",5,10,1,1,1,1,\"1\",\"9\",\"1\",\"9\",\"1\",\"9\",\"1\",\"9\"\r\n";

// Each case saves into a file that already holds kLoneLf, then compares the whole file afterwards.
TEST(SaveCommand, StoresTheFormatAsTheRangeEditorDoes) {
  // What is stored other than given is said on standard error.
  const std::string moved =
      ": over one fixed denominator a Subtraction's first numerator starts above the second's "
      "smallest and the second ends below the first's largest, so that every difference is "
      "above 0\n";
  struct Case {
    std::vector<std::string> arguments;
    std::string line;
    std::string said;
  };
  // For halves, the first minimum rises from 1 to 2 and the second maximum drops from 9 to 8. For
  // thirds, the first minimum becomes 4, one above the second's smallest value of 3, while the
  // second's maximum of 6 already stays below the first's 9.
  const Case cases[] = {
      {Save("WEEK 3", "aDDition", "4", "5", "1,2,1,2", "1-9,10-99,1-9,10-99"), kWeek, ""},
      // Both denominators fixed to 8: the numerators are moved apart, each
      // moved value with its leading blank.
      {Save("halves", "SUBTRACTION", "3", "10", "1,1,1,1", "1-9,1-9,8-8,8-8"),
       "\"halves\",\"Subtraction\",3,10,1,1,1,1,\" 2\",\"9\",\"1\",\" "
       "8\",\"8\",\"8\",\"8\",\"8\"\r\n",
       "kalvor2: saved \"halves\" with ranges 2-9,1-8,8-8,8-8 instead of 1-9,1-9,8-8,8-8" + moved},
      // Only the first numerator needs to move.
      {Save("thirds", "Subtraction", "4", "5", "1,1,1,1", "1-9,3-6,3-3,3-3"),
       "\"thirds\",\"Subtraction\",4,5,1,1,1,1,\" "
       "4\",\"9\",\"3\",\"6\",\"3\",\"3\",\"3\",\"3\"\r\n",
       "kalvor2: saved \"thirds\" with ranges 4-9,3-6,3-3,3-3 instead of 1-9,3-6,3-3,3-3" + moved},
      // Denominators 12-12 with numerators 3-9 and 1-5: nothing to move.
      {Save("twelfths", "Subtraction", "5", "3", "1,1,2,2", "3-9,1-5,12-12,12-12"),
       "\"twelfths\",\"Subtraction\",5,3,1,1,2,2,\"3\",\"9\",\"1\",\"5\",\"12\",\"12\",\"12\","
       "\"12\"\r\n",
       ""},
      {Save("a,b'c", "comparison", "3", "3", "2,2,2,2", "10-99,10-99,10-99,10-99"),
       "\"a,b'c\",\"Comparison\",3,3,2,2,2,2,\"10\",\"99\",\"10\",\"99\",\"10\",\"99\",\"10\","
       "\"99\"\r\n",
       ""},
  };
  // Every save appends after the existing LF-only record and leaves that record's line ending as
  // it was.
  for (const Case& c : cases) {
    CliFixture cli;
    cli.WriteDataFile(kLoneLf);
    const CliRun run = cli.Run(c.arguments);
    EXPECT_EQ(run.status, 0) << run.err;
    // A successful save writes nothing to standard output.
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.said);
    EXPECT_EQ(cli.t.disk.ReadAll(kFormatFileName), kLoneLf + c.line) << c.arguments[1];
  }
  // Replaced the same way, and said the same way.
  CliFixture cli;
  cli.WriteDataFile(kLoneLf);
  // thirds is first saved as Addition. The replacing Subtraction save must move the same ranges
  // and say the same words.
  ASSERT_EQ(cli.Run(Save("thirds", "Addition", "4", "5", "1,1,1,1", "1-9,1-9,1-9,1-9")).status, 0);
  const CliRun replaced =
      cli.Run(Save("thirds", "Subtraction", "4", "5", "1,1,1,1", "1-9,3-6,3-3,3-3", "--replace"));
  EXPECT_EQ(replaced.status, 0);
  EXPECT_EQ(
      replaced.err,
      "kalvor2: saved \"thirds\" with ranges 4-9,3-6,3-3,3-3 instead of 1-9,3-6,3-3,3-3" + moved);
}

// Each case runs without a data file.
TEST(SaveCommand, RefusesWhatTheScreensRefuseWithStatusTwo) {
  struct Case {
    std::vector<std::string> arguments;
    std::string firstLine;
  };
  const Case cases[] = {
      {Save("x", "Sum", "3", "3", "1,1,1,1", "1-9,1-9,1-9,1-9"),
       "kalvor2: --type wants Addition, Subtraction, Multiplication, Division or Comparison, "
       "not \"Sum\""},
      {Save("x", "Addition", "6", "3", "1,1,1,1", "1-9,1-9,1-9,1-9"),
       "kalvor2: --across: problems across a page: 3 to 5"},
      {Save("x", "Addition", "3", "11", "1,1,1,1", "1-9,1-9,1-9,1-9"),
       "kalvor2: --down: problems down a page: 3 to 10"},
      {Save("x", "Addition", "3", "3", "1,1,1", "1-9,1-9,1-9,1-9"),
       "kalvor2: --digits wants four digit counts D1,D2,D3,D4, not \"1,1,1\""},
      {Save("x", "Addition", "3", "3", "1,3,1,1", "1-9,1-9,1-9,1-9"),
       "kalvor2: --digits: number 2 has 1 or 2 digits"},
      {Save("x", "Subtraction", "3", "3", "1,2,2,1", "1-9,10-99,10-99,1-9"),
       "kalvor2: --digits: a Subtraction of 1, 2 and 2 digits has a 2-digit second denominator "
       "(with 1 digit every difference would be negative)"},
      {Save("x", "Addition", "3", "3", "1,1,1,1", "1-9,1-9,0-9,1-9"),
       "kalvor2: --ranges: range 3: Zero cannot be used in the first position (please reselect)"},
      {Save("x", "Addition", "3", "3", "1,1,1,1", "7-3,1-9,1-9,1-9"),
       "kalvor2: --ranges: range 1: The min is greater than the max (please reselect)"},
      {Save("x", "Addition", "3", "3", "1,1,1,1", "1-9,1-99,1-9,1-9"),
       "kalvor2: --ranges: range 2: the min and the max of a 1-digit number have 1 digit each"},
      {Save("x", "Subtraction", "3", "3", "1,1,1,1", "1-3,5-9,5-9,1-2"),
       "kalvor2: --ranges: These ranges will result in all zero or negative answers (please "
       "reselect)"},
      {Save("x", "Addition", "3", "3", "1,1,1,1", "1-9,1-9,1-9"),
       "kalvor2: --ranges wants four ranges MIN-MAX,MIN-MAX,MIN-MAX,MIN-MAX, not \"1-9,1-9,1-9\""},
      {Save("123456789012345678901", "Addition", "3", "3", "1,1,1,1", "1-9,1-9,1-9,1-9"),
       "kalvor2: the name \"123456789012345678901\": a format's name has at most 20 characters"},
      {Save(" x", "Addition", "3", "3", "1,1,1,1", "1-9,1-9,1-9,1-9"),
       "kalvor2: the name \" x\": a format's name has no blanks at either end"},
      {Save("tilde~", "Addition", "3", "3", "1,1,1,1", "1-9,1-9,1-9,1-9"),
       "kalvor2: the name \"tilde~\": a format's name holds letters, digits, blanks and "
       ";:',.<>/?\\|=+-_()!@#$%^&*{}[] only"},
      {{"save", "x", "--type", "Addition"},
       "kalvor2: a format needs --across (--type, --across, --down, --digits and --ranges)"},
  };
  // A fresh fixture with no data file is used. The file must still not exist afterwards, so every
  // refusal comes before the disk is touched.
  for (const Case& c : cases) {
    CliFixture cli;
    const CliRun run = cli.Run(c.arguments);
    EXPECT_EQ(run.status, 2) << c.firstLine;
    EXPECT_EQ(run.FirstErrorLine(), c.firstLine);
    EXPECT_FALSE(cli.t.disk.Exists(kFormatFileName)) << c.firstLine;
  }
}

TEST(SaveCommand, AnExistingNameOnlyWithReplaceAndInItsPlace) {
  CliFixture cli;
  cli.WriteDataFile(kWeek + kLoneLf + kPadded);
  const std::vector<std::string> again =
      Save("WEEK 3", "Multiplication", "3", "3", "1,1,1,1", "2-5,1-9,1-9,1-9");
  // Saving again under a taken name without --replace is refused with status 2, and the file is
  // unchanged.
  CliRun run = cli.Run(again);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.FirstErrorLine(),
            "kalvor2: a format named \"WEEK 3\" is already saved in KALVOR2.DAT (--replace "
            "replaces it)");
  EXPECT_EQ(cli.t.disk.ReadAll(kFormatFileName), kWeek + kLoneLf + kPadded);

  std::vector<std::string> replace = again;
  replace.push_back("--replace");
  run = cli.Run(replace);
  EXPECT_EQ(run.status, 0) << run.err;
  // The replacement stays in the first line's place, and the two following records keep their
  // bytes.
  EXPECT_EQ(cli.t.disk.ReadAll(kFormatFileName),
            "\"WEEK 3\",\"Multiplication\",3,3,1,1,1,1,\"2\",\"5\",\"1\",\"9\",\"1\",\"9\",\"1\","
            "\"9\"\r\n" +
                kLoneLf + kPadded);
  // A name that differs in case only is another name.
  run = cli.Run(Save("week 3", "Addition", "3", "3", "1,1,1,1", "1-9,1-9,1-9,1-9"));
  EXPECT_EQ(run.status, 0) << run.err;
  // "week 3" is appended as a fourth record next to "WEEK 3".
  EXPECT_EQ(SplitTextLines(cli.t.disk.ReadAll(kFormatFileName)).size(), 4u);
}

TEST(FormatCommands, RenameAndDeleteTouchOnlyTheirRecord) {
  CliFixture cli;
  cli.WriteDataFile(kWeek + kLoneLf + kPadded);
  // Only the first record's name changes. Its values and the other two lines stay as they were.
  CliRun run = cli.Run({"rename", "WEEK 3", "week 4"});
  EXPECT_EQ(run.status, 0) << run.err;
  const std::string renamed =
      "\"week 4\",\"Addition\",4,5,1,2,1,2,\"1\",\"9\",\"10\",\"99\",\"1\",\"9\",\"10\",\"99\"\r\n";
  EXPECT_EQ(cli.t.disk.ReadAll(kFormatFileName), renamed + kLoneLf + kPadded);

  // Found by its name without the blanks around it, renamed as stored.
  run = cli.Run({"rename", "pad", "padded"});
  EXPECT_EQ(run.status, 0) << run.err;
  // The first two records are skipped by their lengths, so only the third line is checked.
  EXPECT_EQ(cli.t.disk.ReadAll(kFormatFileName).substr(renamed.size() + kLoneLf.size()),
            "\"padded\",\"Comparison\",5,10,1,1,1,1,\"1\",\"9\",\"1\",\"9\",\"1\",\"9\",\"1\","
            "\"9\"\r\n");

  // Deleting the middle record leaves the two around it joined as they were.
  run = cli.Run({"delete", "lf"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(cli.t.disk.ReadAll(kFormatFileName),
            renamed +
                "\"padded\",\"Comparison\",5,10,1,1,1,1,\"1\",\"9\",\"1\",\"9\",\"1\",\"9\",\"1\","
                "\"9\"\r\n");

  // Only the second delete's status is checked. Together the two deletes remove the last records.
  run = cli.Run({"delete", "week 4"});
  run = cli.Run({"delete", "padded"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(cli.t.disk.Exists(kFormatFileName));
  // The file remains but holds nothing.
  EXPECT_EQ(cli.t.disk.ReadAll(kFormatFileName), "") << "the last delete leaves an empty file";
}

TEST(FormatCommands, RefusalsLeaveTheFileAsItWas) {
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string firstLine;
  };
  // An unknown name gives status 3. A taken name, a bad name or missing arguments give status 2.
  const Case cases[] = {
      {{"rename", "nothing", "x"}, 3, "kalvor2: no saved format named \"nothing\" in KALVOR2.DAT"},
      {{"rename", "WEEK 3", "lf"},
       2,
       "kalvor2: a format named \"lf\" is already saved in KALVOR2.DAT"},
      {{"rename", "WEEK 3", "123456789012345678901"},
       2,
       "kalvor2: the new name \"123456789012345678901\": a format's name has at most 20 "
       "characters"},
      {{"rename", "WEEK 3"},
       2,
       "kalvor2: rename takes two names, OLD and NEW (quote a name with blanks)"},
      {{"delete", "week 3"}, 3, "kalvor2: no saved format named \"week 3\" in KALVOR2.DAT"},
      {{"delete"}, 2, "kalvor2: delete needs the NAME of a saved format"},
      {{"show", "x", "y"},
       2,
       "kalvor2: show takes one NAME; \"y\" is one too many (quote a name with blanks)"},
      {{"show", "nothing"}, 3, "kalvor2: no saved format named \"nothing\" in KALVOR2.DAT"},
  };
  for (const Case& c : cases) {
    CliFixture cli;
    // "delete week 3" fails here because the stored name is "WEEK 3", and names differ by case.
    cli.WriteDataFile(kWeek + kLoneLf);
    const CliRun run = cli.Run(c.arguments);
    EXPECT_EQ(run.status, c.status) << c.firstLine;
    EXPECT_EQ(run.FirstErrorLine(), c.firstLine);
    EXPECT_EQ(cli.t.disk.ReadAll(kFormatFileName), kWeek + kLoneLf) << c.firstLine;
  }
}

// Each case fails a different disk step, write, rename or sync, during a change to the data file.
TEST(FormatCommands, AFailingDiskLeavesTheFileAsItWas) {
  struct Case {
    std::vector<std::string> arguments;
    DiskOp op;
    int code;
    std::string firstLine;
  };
  const Case cases[] = {
      {Save("new", "Addition", "3", "3", "1,1,1,1", "1-9,1-9,1-9,1-9"), DiskOp::kWrite,
       failure_code::kDiskFull,
       "kalvor2: cannot change KALVOR2.DAT: disk is full (code 61); it is as it was"},
      {Save("WEEK 3", "Addition", "3", "3", "1,1,1,1", "1-9,1-9,1-9,1-9", "--replace"),
       DiskOp::kRename, failure_code::kPermissionDenied,
       "kalvor2: cannot change KALVOR2.DAT: disk is write protected (code 70); it is as it was"},
      {{"rename", "WEEK 3", "other"},
       DiskOp::kWrite,
       failure_code::kDiskFull,
       "kalvor2: cannot change KALVOR2.DAT: disk is full (code 61); it is as it was"},
      {{"delete", "lf"},
       DiskOp::kSync,
       failure_code::kDeviceIoError,
       "kalvor2: cannot change KALVOR2.DAT: device i/o error (code 57); it is as it was"},
  };
  for (const Case& c : cases) {
    CliFixture cli;
    cli.WriteDataFile(kWeek + kLoneLf);
    // The disk fails the chosen operation with the given code. The message then reports that code
    // and says the file is unchanged.
    cli.t.disk.FailOn(c.op, c.code, 1000);
    const CliRun run = cli.Run(c.arguments);
    // A failing disk gives status 1, and the data file's bytes match the starting ones exactly.
    EXPECT_EQ(run.status, 1) << c.arguments[0];
    EXPECT_EQ(run.FirstErrorLine(), c.firstLine);
    EXPECT_EQ(cli.t.disk.ReadAll(kFormatFileName), kWeek + kLoneLf) << c.arguments[0];
  }
}

TEST(ShowCommand, WhatTheViewShows) {
  CliFixture cli;
  // The halves record is written with its moved values " 2" and " 8", as save stored them above.
  cli.WriteDataFile(kWeek + kLoneLf +
                    "\"halves\",\"Subtraction\",3,10,1,1,1,1,\" 2\",\"9\",\"1\",\" 8\",\"8\",\"8\","
                    "\"8\",\"8\"\r\n");
  struct Case {
    std::string name;
    std::string shown;
  };
  // Box rows 9 to 17 from column 7: the type, the layout, then the picture
  // (ranges of numbers 1 and 2 over the bars, 3 and 4 under them).
  const Case cases[] = {
      {"WEEK 3",
       "Addition\n\nProblems horiz:  4\nProblems vert:   5\n\n\n"
       " 1 - 9      10 - 99\n"
       " -----   +  -------\n"
       " 1 - 9      10 - 99\n"},
      {"lf",
       "Division\n\nProblems horiz:  3\nProblems vert:   3\n\n\n"
       "10 - 99     10 - 99\n"
       "-------  \u00F7  -------\n"
       "10 - 99     10 - 99\n"},
      // A moved range keeps its blank, which pushes its " - " right.
      {"halves",
       "Subtraction\n\nProblems horiz:  3\nProblems vert:   10\n\n\n"
       "  2 - 9      1 -  8\n"
       " -----   -   -----\n"
       " 8 - 8       8 - 8\n"},
  };
  // A single fixture serves all three shows, since show changes nothing.
  for (const Case& c : cases) {
    const CliRun run = cli.Run({"show", c.name});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, c.shown);
  }
}
}  // namespace

namespace {
// print without NAME draws and prints exactly what a saved format of the
// same values prints with the same seed, and saves nothing.
TEST(PrintFromValues, PrintsAsTheSavedFormatAndSavesNothing) {
  // Both runs use the same format values, once through save and once directly on print.
  const std::vector<std::string> values = {
      "--type", "subtraction", "--across", "3",        "--down",
      "4",      "--digits",    "1,1,1,1",  "--ranges", "1-9,1-9,6-6,6-6"};
  CliFixture saved;
  std::vector<std::string> save = {"save", "sixths"};
  save.insert(save.end(), values.begin(), values.end());
  // The saved fixture stores "sixths" and then prints it by name with seed 77 into a.pdf.
  ASSERT_EQ(saved.Run(save).status, 0);
  const CliRun fromName =
      saved.Run({"print", "sixths", "--pages", "2", "--seed", "77", "--output", "a.pdf"});
  ASSERT_EQ(fromName.status, 0) << fromName.err;

  CliFixture unsaved;
  // The unsaved fixture prints the same values with no NAME and the same pages, seed and output.
  std::vector<std::string> print = {"print", "--pages", "2", "--seed", "77", "--output", "a.pdf"};
  print.insert(print.end(), values.begin(), values.end());
  const CliRun fromValues = unsaved.Run(print);
  ASSERT_EQ(fromValues.status, 0) << fromValues.err;
  ASSERT_EQ(unsaved.t.printer.jobs.size(), 1u);
  // The captured print jobs must be equal, so drawing and printing match the saved format.
  EXPECT_EQ(unsaved.t.printer.jobs, saved.t.printer.jobs);
  // Printing from values never creates the data file.
  EXPECT_FALSE(unsaved.t.disk.Exists(kFormatFileName));
  EXPECT_EQ(unsaved.outputFiles, std::vector<std::string>{"a.pdf"});

  // Both a NAME and values, or values the screens refuse: a usage error.
  print.push_back("sixths");
  // Adding "sixths" to the values-based print is a usage error.
  EXPECT_EQ(unsaved.Run(print).FirstErrorLine(),
            "kalvor2: print takes a NAME or the format's values (--type ...), not both");
  // Ranges of 5-1 are refused with the same words save uses, and status 2.
  const CliRun refused = unsaved.Run({"print", "--type", "Addition", "--across", "3", "--down", "3",
                                      "--digits", "1,1,1,1", "--ranges", "5-1,1-9,1-9,1-9"});
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.FirstErrorLine(),
            "kalvor2: --ranges: range 1: The min is greater than the max (please reselect)");
  // Neither refused run adds a print job.
  EXPECT_EQ(unsaved.t.printer.jobs.size(), 1u);
}

TEST(PrintFromValues, OutputNeverOverAFileWithoutForce) {
  CliFixture cli;
  cli.WriteDataFile(kWeek);
  // A file already stands at the --output path.
  cli.t.disk.WriteAll("sheet.pdf", "mine");
  CliRun run = cli.Run({"print", "WEEK 3", "--output", "sheet.pdf"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.FirstErrorLine(), "kalvor2: \"sheet.pdf\" already exists (--force replaces it)");
  // The refusal comes before any job is printed.
  EXPECT_TRUE(cli.t.printer.jobs.empty());
  run = cli.Run({"print", "WEEK 3", "--output", "sheet.pdf", "--force"});
  EXPECT_EQ(run.status, 0) << run.err;
  // With --force, exactly one job is printed.
  EXPECT_EQ(cli.t.printer.jobs.size(), 1u);
}
}  // namespace
