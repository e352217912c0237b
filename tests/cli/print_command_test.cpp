// The command line prints a saved format exactly as the format view's F10
// prints it for the same choices and the same seed, and fails without a
// terminal: one line on standard error, an exit status, no file of a job
// that was not completed.
#include "cli/print_command.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/headless.h"
#include "cli_test_support.h"
#include "formats/format_screens.h"
#include "records/failure.h"
#include "screen/keys.h"

namespace {

// Ranges that make every first and second fraction improper (numerators 5
// to 9 over denominators 1 to 4), so the screens ask both mixed questions.
WorksheetFormat ImproperFormat(const std::string& name, const std::string& type) {
  // Numerators 5 to 9 over denominators 1 to 2 and 3 to 4: every fraction is improper.
  WorksheetFormat f;
  f.name = name;
  f.problemType = type;
  // 4 across by 3 down gives 12 problems on a page.
  f.acrossCount = 4;
  f.downCount = 3;
  // Entry 0 of digits is unused. Entries 1 to 4 go with ranges 1 to 4: first numerator, second
  // numerator, first denominator, second denominator.
  f.digits = {0, 1, 1, 1, 1};
  f.ranges[1] = {"5", "9"};
  f.ranges[2] = {"5", "9"};
  f.ranges[3] = {"1", "2"};
  f.ranges[4] = {"3", "4"};
  return f;
}

// One way through the print dialogs: missing-number form or plain, the left and right mixed-number
// answers, and whether an answer sheet follows.
struct Choice {
  bool missing;
  bool left;
  bool right;
  bool answers;
};

// The screens' keys for the choices, from F10 in the view to the answer
// prompt: 2 pages, Enter at the turn-on-printer prompt, the form question
// (not for "Comparison"), the two mixed questions (plain form only), then
// Enter or Esc at the set-paper-again prompt.
std::vector<std::string> ScreenKeys(const std::string& type, const Choice& c) {
  std::vector<std::string> keys = {key::kF10, "2", key::kEnter};
  // Comparison gets no form question, so no key is pressed for it.
  if (type != "Comparison") keys.push_back(c.missing ? "y" : "n");
  // The mixed questions come only in the plain form, so the missing form presses two keys fewer.
  if (!c.missing) {
    keys.push_back(c.left ? "Y" : "N");
    keys.push_back(c.right ? "Y" : "N");
  }
  keys.push_back(c.answers ? key::kEnter : key::kEsc);
  return keys;
}

// Builds the command line that should match ScreenKeys for the same Choice. --mixed is always
// passed, even with --form missing, where the screens ask nothing; the test further down shows it
// is ignored there.
std::vector<std::string> CliArguments(const Choice& c, const std::string& seed) {
  std::vector<std::string> arguments = {"print", "Weekly", "--pages", "2", "--seed", seed};
  if (c.missing) arguments.insert(arguments.end(), {"--form", "missing"});
  // Both true gives "both", only left gives "left", only right gives "right", and neither gives
  // "none".
  const char* mixed = c.left && c.right ? "both" : c.left ? "left" : c.right ? "right" : "none";
  arguments.insert(arguments.end(), {"--mixed", mixed});
  if (!c.answers) arguments.push_back("--no-answers");
  return arguments;
}

// For each type and choice, the screens run first through ViewFormat, and their drawn seed is
// captured. The command line is then given that seed, and the two printer jobs must match byte for
// byte.
TEST(PrintCommand, SameBytesAsTheScreensForTheSameChoicesAndSeed) {
  const std::vector<Choice> choices = {
      {false, false, false, true}, {false, true, false, true}, {false, false, true, false},
      {false, true, true, false},  {true, false, false, true}, {true, false, false, false},
  };
  for (const std::string type :
       {"Addition", "Subtraction", "Multiplication", "Division", "Comparison"}) {
    std::set<std::string> distinct;
    std::size_t printed = 0;
    for (const Choice& c : choices) {
      // The screens never offer the missing form for Comparison, so those choices are skipped; the
      // error table covers the command-line refusal.
      if (type == "Comparison" && c.missing) continue;  // never offered; see the error table
      SCOPED_TRACE(type + (c.missing ? " missing" : " plain") + (c.left ? " left" : "") +
                   (c.right ? " right" : "") + (c.answers ? " answers" : " no answers"));
      const WorksheetFormat format = ImproperFormat("Weekly", type);

      TestMachine screens;
      screens.disk.WriteAll(kFormatFileName, EncodeFormatLine(format) + "\r\n");
      for (const std::string& k : ScreenKeys(type, c)) screens.keyboard.Press(k);
      SelectedFormat weekly{"Weekly", 0, EncodeFormatLine(format)};
      ViewFormat(screens.m, weekly);
      // Leftover keys mean the screens asked fewer questions than ScreenKeys assumed, so the two
      // paths would not be comparable.
      EXPECT_TRUE(screens.keyboard.Empty()) << "the screens asked fewer questions";
      // Exactly one seed must be drawn, so the single value read here is the one behind the whole
      // job.
      ASSERT_EQ(screens.random.seeds.size(), 1u);
      const std::string seed = std::to_string(screens.random.seeds[0]);

      CliFixture cli;
      cli.WriteDataFile(EncodeFormatLine(format) + "\r\n");
      const CliRun run = cli.Run(CliArguments(c, seed));
      EXPECT_EQ(run.status, 0) << run.err;
      // The command line reports its seed on standard error and writes nothing to standard output.
      EXPECT_EQ(run.err, "seed " + seed + "\n");
      EXPECT_EQ(run.out, "");
      ASSERT_EQ(cli.t.printer.jobs.size(), 1u);
      ASSERT_EQ(screens.printer.jobs.size(), 1u);
      EXPECT_EQ(cli.t.printer.jobs[0], screens.printer.jobs[0]);
      // Both jobs name their seed to the printer.
      EXPECT_EQ(screens.printer.notes, std::vector<std::string>{"seed " + seed});
      EXPECT_EQ(cli.t.printer.notes, screens.printer.notes);
      // The answers are there or not: one answer header per page.
      const std::string& job = cli.t.printer.jobs[0];
      std::size_t headers = 0;
      // at advances past each match, so every header is counted once; 2 pages with answers give 2.
      for (std::size_t at = 0; (at = job.find("ANSWER SHEET", at)) != std::string::npos; ++at) {
        ++headers;
      }
      EXPECT_EQ(headers, c.answers ? 2u : 0u);
      distinct.insert(job);
      ++printed;
    }
    // Every choice shows on paper: no two of them print the same job.
    EXPECT_EQ(distinct.size(), printed) << type;
  }
}

// With no --seed, the seed is the clock's seconds times one million. The fixture's 47100 seconds
// give 47100000000, and 47100.25 gives 47100250000.
TEST(PrintCommand, WithoutASeedTheJobDrawsOneFromTheClockAndReportsIt) {
  CliFixture a;
  a.WriteDataFile(EncodeFormatLine(ImproperFormat("W", "Addition")) + "\r\n");
  const CliRun first = a.Run({"print", "W"});
  ASSERT_EQ(first.status, 0) << first.err;
  // The screens' rule: the time of day to the microsecond.
  EXPECT_EQ(first.err, "seed 47100000000\n");

  a.t.clock.seconds = 47100.25;
  const CliRun second = a.Run({"print", "W"});
  EXPECT_EQ(second.err, "seed 47100250000\n");
  ASSERT_EQ(a.t.printer.jobs.size(), 2u);
  EXPECT_NE(a.t.printer.jobs[0], a.t.printer.jobs[1]);

  // Passing the first reported seed back in reproduces the first job exactly.
  const CliRun again = a.Run({"print", "W", "--seed", "47100000000"});
  ASSERT_EQ(a.t.printer.jobs.size(), 3u);
  EXPECT_EQ(a.t.printer.jobs[2], a.t.printer.jobs[0]);
}

TEST(PrintCommand, MixedWhereTheScreensWouldNotAskChangesNothing) {
  // One-digit numerators over two-digit denominators: never improper, never asked.
  WorksheetFormat proper = ImproperFormat("P", "Addition");
  // Denominator entries become two digits (10 to 99), while numerators stay at 5 to 9, so every
  // fraction is proper.
  proper.digits = {0, 1, 1, 2, 2};
  proper.ranges[3] = {"10", "99"};
  proper.ranges[4] = {"10", "99"};
  CliFixture cli;
  cli.WriteDataFile(EncodeFormatLine(proper) + "\r\n");
  ASSERT_EQ(cli.Run({"print", "P", "--seed", "7"}).status, 0);
  ASSERT_EQ(cli.Run({"print", "P", "--seed", "7", "--mixed", "both"}).status, 0);
  // In the missing-number form the screens ask no mixed question either.
  WorksheetFormat improper = ImproperFormat("I", "Addition");
  // The file now holds both formats, and "I" is found as the second record.
  cli.WriteDataFile(EncodeFormatLine(proper) + "\r\n" + EncodeFormatLine(improper) + "\r\n");
  ASSERT_EQ(cli.Run({"print", "I", "--seed", "7", "--form", "missing"}).status, 0);
  ASSERT_EQ(cli.Run({"print", "I", "--seed", "7", "--form", "missing", "--mixed", "left"}).status,
            0);
  ASSERT_EQ(cli.t.printer.jobs.size(), 4u);
  // Jobs 0 and 1 must be identical, and so must jobs 2 and 3: --mixed changed nothing in either
  // pair.
  EXPECT_EQ(cli.t.printer.jobs[1], cli.t.printer.jobs[0]);
  EXPECT_EQ(cli.t.printer.jobs[3], cli.t.printer.jobs[2]);
}

// The blank-padded " Twice " counts as a match for Twice and, coming before the exact "Twice", is
// the one printed. The lowercase record does not match.
TEST(PrintCommand, FindsTheFirstRecordOfTheNameAsTheNameSearchDoes) {
  WorksheetFormat first = ImproperFormat(" Twice ", "Addition");
  WorksheetFormat second = ImproperFormat("Twice", "Comparison");
  WorksheetFormat lower = ImproperFormat("twice", "Division");
  CliFixture cli;
  cli.WriteDataFile(EncodeFormatLine(lower) + "\r\n" + EncodeFormatLine(first) + "\r\n" +
                    EncodeFormatLine(second) + "\r\n");
  ASSERT_EQ(cli.Run({"print", "Twice"}).status, 0);
  ASSERT_EQ(cli.t.printer.jobs.size(), 1u);
  EXPECT_NE(cli.t.printer.jobs[0].find("A-1"), std::string::npos);  // the Addition record
  // The data file is only read.
  EXPECT_EQ(cli.t.disk.calls[DiskOp::kWrite], 0);
}

// One refused run: its arguments, the exit status expected and the first line of standard error.
struct ErrorCase {
  std::vector<std::string> arguments;
  int status;
  std::string message;  // the first line of standard error
};

// Status 2 is a usage error, 3 is no such record and 4 is a record that cannot be printed. Wide
// puts 5 across with a two-digit second denominator (10 to 12), which rules out the missing form.
TEST(PrintCommand, ErrorsGiveTheirStatusAndOneLine) {
  WorksheetFormat bad = ImproperFormat("Broken", "Addition");
  bad.ranges[3] = {"0", "4"};  // a zero denominator: no worksheet can be drawn
  WorksheetFormat wide = ImproperFormat("Wide", "Addition");
  wide.acrossCount = 5;
  wide.digits[4] = 2;
  wide.ranges[4] = {"10", "12"};
  // All four formats are in one file, so a name lookup and a refusal can be tested against the
  // same data.
  const std::string file = EncodeFormatLine(ImproperFormat("Fine", "Addition")) + "\r\n" +
                           EncodeFormatLine(ImproperFormat("Compare", "Comparison")) + "\r\n" +
                           EncodeFormatLine(bad) + "\r\n" + EncodeFormatLine(wide) + "\r\n";
  const std::vector<ErrorCase> cases = {
      {{}, 2, "kalvor2: no command"},
      {{"frobnicate"}, 2, "kalvor2: unknown command \"frobnicate\""},
      {{"--frob"}, 2, "kalvor2: unknown option \"--frob\""},
      {{"print"}, 2, "kalvor2: print needs the NAME of a saved format"},
      {{"print", "Fine", "extra"},
       2,
       "kalvor2: print takes one NAME in the classic style; \"extra\" is one too many (quote a "
       "name with blanks), and a review sheet of several formats is typeset: add --style modern "
       "(or style = modern in KALVOR2.INI)"},
      {{"print", "Fine", "--pages", "0"},
       2,
       "kalvor2: --pages wants a number from 1 to 5, not \"0\""},
      {{"print", "Fine", "--pages=6"}, 2, "kalvor2: --pages wants a number from 1 to 5, not \"6\""},
      {{"print", "Fine", "--pages", "+3"},
       2,
       "kalvor2: --pages wants a number from 1 to 5, not \"+3\""},
      {{"print", "Fine", "--pages"}, 2, "kalvor2: --pages needs a value"},
      {{"print", "Fine", "--form", "upside"},
       2,
       "kalvor2: --form wants plain or missing, not \"upside\""},
      {{"print", "Fine", "--mixed", "all"},
       2,
       "kalvor2: --mixed wants none, left, right or both, not \"all\""},
      {{"print", "Fine", "--seed", "12x"},
       2,
       "kalvor2: --seed wants a whole number or a version code, not \"12x\""},
      {{"print", "Fine", "--seed", "18446744073709551616"},
       2,
       "kalvor2: --seed wants a whole number or a version code, not \"18446744073709551616\""},
      // A code has no 0, O, 1, I, L or U, and starts with a letter.
      {{"print", "Fine", "--seed", "K7M2P0"},
       2,
       "kalvor2: --seed wants a whole number or a version code, not \"K7M2P0\""},
      {{"print", "Fine", "--seed", "7KM2PX"},
       2,
       "kalvor2: --seed wants a whole number or a version code, not \"7KM2PX\""},
      {{"print", "Fine", "--versions", "0"},
       2,
       "kalvor2: --versions wants a number from 1 to 99, not \"0\""},
      {{"print", "Fine", "--versions", "1000"},
       2,
       "kalvor2: --versions wants a number from 1 to 99, not \"1000\""},
      {{"print", "Fine", "--versions", "x"},
       2,
       "kalvor2: --versions wants a number from 1 to 99, not \"x\""},
      {{"print", "Fine", "--versions"}, 2, "kalvor2: --versions needs a value"},
      {{"print", "Fine", "--keys", "sideways"},
       2,
       "kalvor2: --keys wants after or end, not \"sideways\""},
      {{"print", "Fine", "--style", "fancy"},
       2,
       "kalvor2: --style wants classic or modern, not \"fancy\""},
      {{"print", "Fine", "--no-answers=yes"}, 2, "kalvor2: --no-answers takes no value"},
      {{"print", "Fine", "--colour", "red"}, 2, "kalvor2: unknown option \"--colour\""},
      {{"print", "Fine", "-p"}, 2, "kalvor2: unknown option \"-p\""},
      {{"list", "Fine"}, 2, "kalvor2: list takes no \"Fine\""},
      {{"list", "--by", "size"}, 2, "kalvor2: --by wants name or type, not \"size\""},
      {{"print", "Nobody"}, 3, "kalvor2: no saved format named \"Nobody\" in KALVOR2.DAT"},
      {{"print", "fine"}, 3, "kalvor2: no saved format named \"fine\" in KALVOR2.DAT"},
      {{"print", "\x1b[2J"}, 3, "kalvor2: no saved format named \"\\x1b[2J\" in KALVOR2.DAT"},
      {{"print", "Broken"},
       4,
       "kalvor2: the format \"Broken\" holds invalid ranges or layout and cannot be printed"},
      {{"print", "Compare", "--form", "missing"},
       2,
       "kalvor2: --form missing is not offered for \"Compare\" (a Comparison, or 5 across with a "
       "two-digit number)"},
      {{"print", "Wide", "--form", "missing"},
       2,
       "kalvor2: --form missing is not offered for \"Wide\" (a Comparison, or 5 across with a "
       "two-digit number)"},
  };
  // Each case gets a fresh fixture and the same data file, so no run can leave state for the next
  // one.
  for (const ErrorCase& c : cases) {
    std::string line;
    for (const auto& a : c.arguments) line += " " + a;
    SCOPED_TRACE("kalvor2" + line);
    CliFixture cli;
    cli.WriteDataFile(file);
    const CliRun run = cli.Run(c.arguments);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.FirstErrorLine(), c.message);
    EXPECT_EQ(run.out, "");
    // A usage error of the command line's form is followed by where the
    // usage is, and by nothing else.
    if (c.status == 2 && c.message.find("not offered") == std::string::npos) {
      // The hint names the command only when the first argument is a word, not an option, and was
      // a known command.
      const bool command = !c.arguments.empty() && c.arguments[0].rfind('-', 0) != 0 &&
                           c.message.find("unknown command") == std::string::npos;
      EXPECT_EQ(run.err, c.message + "\nTry 'kalvor2 " +
                             (command ? c.arguments[0] + " " : std::string()) + "--help'.\n");
    }
    // Every refusal happens before any byte reaches the printer and before the printer is set up.
    EXPECT_TRUE(cli.t.printer.bytes.empty());
    EXPECT_EQ(cli.printerSetups, 0) << "the printer is set up only for a job that can print";
  }
}

// The worked lines of a job: "     N.  " and the problem as printed.
std::vector<std::string> WorkedLines(const std::string& job) {
  std::vector<std::string> lines;
  for (const std::string& line : SplitPrintedLines(job)) {
    if (line.size() > 6 && line.rfind("     ", 0) == 0 && line[5] != ' ' &&
        line.find(".  ") != std::string::npos) {
      lines.push_back(line);
    }
  }
  return lines;
}

TEST(PrintCommand, ChoicesComeFromKalvor2IniAndTheOptionsChangeThem) {
  WorksheetFormat thirds = ImproperFormat("Thirds", "Addition");
  // Thirds: numerators 1 to 9 over denominators fixed at 3, so unlike denominators are impossible
  // and proper choices are few.
  thirds.ranges[1] = thirds.ranges[2] = {"1", "9"};
  thirds.ranges[3] = thirds.ranges[4] = {"3", "3"};
  const std::string file = EncodeFormatLine(thirds) + "\r\n" +
                           EncodeFormatLine(ImproperFormat("Top-heavy", "Addition")) + "\r\n";
  const std::string unlike =
      "kalvor2: the format \"Thirds\" cannot be printed with these choices: denominators fixed "
      "at 3 cannot be unlike";
  const std::string proper =
      "kalvor2: the format \"Top-heavy\" cannot be printed with these choices: the first "
      "fraction's ranges hold no proper fraction";
  struct Case {
    JobSettings ini;
    std::vector<std::string> arguments;
    int status;
    std::string message;
  };
  // Each settings value changes one choice from its defaults, standing for a line in the INI
  // settings.
  const JobSettings unlikeIni{.choices = {.denominators = DenominatorChoice::kUnlike}};
  const JobSettings properIni{.choices = {.properOnly = true}};
  const JobSettings distinctIni{.choices = {.distinct = true}};
  // Thirds with proper fractions: 1/3 or 2/3 on each side, 4 problems.
  const std::string fourOnly =
      "kalvor2: the format \"Thirds\" cannot be printed with these choices: the ranges allow "
      "only 4 different problems, 12 are needed";
  // Non-whole thirds: numerators 1 2 4 5 7 8 on each side, 36 problems.
  const std::string fiveSheets =
      "kalvor2: the format \"Thirds\" cannot be printed with these choices: the ranges allow "
      "only 36 different problems, 60 are needed";
  // Statuses follow the rules: 4 for a refusal built from the INI settings, options or both; 0
  // when a later option undoes it; 2 for a bad option. With --pages 3, distinct thirds need
  // exactly the 36 problems the ranges allow, so the job prints.
  const Case cases[] = {
      {{}, {"print", "Thirds", "--denominators", "unlike"}, 4, unlike},
      {unlikeIni, {"print", "Thirds"}, 4, unlike},
      {unlikeIni, {"print", "Thirds", "--denominators", "any"}, 0, ""},
      {unlikeIni, {"print", "Thirds", "--denominators=like"}, 0, ""},
      {{}, {"print", "Top-heavy", "--proper"}, 4, proper},
      {properIni, {"print", "Top-heavy"}, 4, proper},
      {properIni, {"print", "Top-heavy", "--improper"}, 0, ""},
      // The later of a pair wins.
      {{}, {"print", "Top-heavy", "--improper", "--proper"}, 4, proper},
      {{}, {"print", "Top-heavy", "--proper", "--improper", "--no-whole"}, 0, ""},
      {{}, {"print", "Thirds", "--proper", "--distinct"}, 4, fourOnly},
      {distinctIni, {"print", "Thirds", "--proper"}, 4, fourOnly},
      {distinctIni, {"print", "Thirds", "--proper", "--no-distinct"}, 0, ""},
      {distinctIni, {"print", "Thirds", "--no-whole", "--pages", "3"}, 0, ""},
      {distinctIni, {"print", "Thirds", "--no-whole", "--pages", "5"}, 4, fiveSheets},
      {{}, {"print", "Thirds", "--no-whole", "--pages", "5"}, 0, ""},
      {{},
       {"print", "Thirds", "--denominators", "same"},
       2,
       "kalvor2: --denominators wants like, unlike or any, not \"same\""},
      {{},
       {"print", "Thirds", "--answers", "steps"},
       2,
       "kalvor2: --answers wants worked or plain, not \"steps\""},
      {{}, {"print", "Thirds", "--proper=yes"}, 2, "kalvor2: --proper takes no value"},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const auto& a : c.arguments) line += " " + a;
    SCOPED_TRACE("kalvor2" + line);
    CliFixture cli;
    cli.iniSettings = c.ini;
    cli.WriteDataFile(file);
    const CliRun run = cli.Run(c.arguments);
    EXPECT_EQ(run.status, c.status);
    // A successful run only has to produce one job; its content is tested elsewhere.
    if (c.status == 0) {
      EXPECT_EQ(cli.t.printer.jobs.size(), 1U);
      continue;
    }
    EXPECT_EQ(run.FirstErrorLine(), c.message);
    EXPECT_TRUE(cli.t.printer.bytes.empty());
    EXPECT_EQ(cli.printerSetups, 0) << "refused before the printer is set up";
  }
}

TEST(PrintCommand, EveryProblemKeepsTheChoicesAndTheAnswersShowTheWorking) {
  WorksheetFormat week = ImproperFormat("Week", "Addition");
  // All four ranges are 1 to 9, so unlike and proper constraints, not the ranges, decide every
  // problem.
  for (std::size_t k = 1; k <= 4; ++k) week.ranges[k] = {"1", "9"};
  CliFixture cli;
  cli.WriteDataFile(EncodeFormatLine(week) + "\r\n");
  const CliRun run = cli.Run({"print", "Week", "--pages", "2", "--denominators", "unlike",
                              "--proper", "--answers", "worked", "--seed", "5"});
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_EQ(cli.t.printer.jobs.size(), 1U);
  const std::vector<std::string> worked = WorkedLines(cli.t.printer.jobs[0]);
  ASSERT_EQ(worked.size(), 24U);  // 4 across, 3 down, 2 pages
  for (std::size_t i = 0; i < worked.size(); ++i) {
    int number = 0, n1 = 0, d1 = 0, n2 = 0, d2 = 0;
    // sscanf must fill all five numbers: the problem number, then both numerators and denominators
    // of "n1/d1 + n2/d2".
    ASSERT_EQ(std::sscanf(worked[i].c_str(), " %d.  %d/%d + %d/%d", &number, &n1, &d1, &n2, &d2), 5)
        << worked[i];
    // Numbering restarts on each page: entries 0 to 11 are 1 to 12, and so are entries 12 to 23.
    EXPECT_EQ(number, static_cast<int>(i % 12) + 1) << "numbered per page";
    EXPECT_NE(d1, d2) << worked[i];
    EXPECT_LT(n1, d1) << worked[i];
    EXPECT_LT(n2, d2) << worked[i];
  }

  // KALVOR2.INI's worked answers, turned back to plain for this job, and
  // none at all.
  CliFixture ini;
  ini.iniSettings.answers = AnswerStyle::kWorked;
  ini.WriteDataFile(EncodeFormatLine(week) + "\r\n");
  ASSERT_EQ(ini.Run({"print", "Week", "--seed", "5"}).status, 0);
  ASSERT_EQ(ini.Run({"print", "Week", "--seed", "5", "--answers", "plain"}).status, 0);
  ASSERT_EQ(ini.Run({"print", "Week", "--seed", "5", "--no-answers"}).status, 0);
  ASSERT_EQ(ini.t.printer.jobs.size(), 3U);
  // Worked answers from the INI settings give 12 worked lines for the default single page. With
  // --answers plain the sheet is still there but has no worked lines, and with --no-answers there
  // is no sheet.
  EXPECT_EQ(WorkedLines(ini.t.printer.jobs[0]).size(), 12U);
  EXPECT_TRUE(WorkedLines(ini.t.printer.jobs[1]).empty());
  EXPECT_NE(ini.t.printer.jobs[1].find("ANSWER SHEET"), std::string::npos);
  EXPECT_EQ(ini.t.printer.jobs[2].find("ANSWER SHEET"), std::string::npos);
}

// A missing data file is status 3 with its own wording, and the lookup does not create it; an
// empty file is reported differently.
TEST(PrintCommand, NoDataFileIsNoRecordAndTheFileIsNotMade) {
  CliFixture cli;
  const CliRun run = cli.Run({"print", "Fine"});
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(run.err, "kalvor2: no saved format named \"Fine\": no KALVOR2.DAT in /classes/5b\n");
  EXPECT_FALSE(cli.t.disk.Exists(kFormatFileName));
  cli.WriteDataFile("");
  const CliRun empty = cli.Run({"print", "Fine"});
  EXPECT_EQ(empty.status, 3);
  EXPECT_EQ(empty.err,
            "kalvor2: no saved format named \"Fine\" in KALVOR2.DAT (no saved formats here)\n");
}

// A named failure: arrange sets it up on the fixture, and the status and one-line message are what
// must follow.
struct FailureCase {
  std::string what;
  std::function<void(CliFixture&)> arrange;
  int status;
  std::string message;
};

// Printer, settings and disk failures all end with status 1 and one message line, whether they
// strike at the start, in the middle or at the end of a job.
TEST(PrintCommand, PrinterAndDiskFailuresEndWithOneLineAndNoFinishedJob) {
  const std::vector<FailureCase> cases = {
      {"out of paper in the middle",
       [](CliFixture& f) { f.t.printer.FailOn(PrinterOp::kSend, 27, 1, 40); }, 1,
       "kalvor2: printer not ready (code 27): capture"},
      {"device fault at the first byte",
       [](CliFixture& f) { f.t.printer.FailOn(PrinterOp::kSend, 25); }, 1,
       "kalvor2: printer not ready (code 25): capture"},
      {"no device", [](CliFixture& f) { f.t.printer.FailOn(PrinterOp::kBeginJob, 68); }, 1,
       "kalvor2: device unavailable (code 68): capture"},
      {"job not written at its end",
       [](CliFixture& f) { f.t.printer.FailOn(PrinterOp::kEndJob, 25); }, 1,
       "kalvor2: printer not ready (code 25): capture"},
      // A code the dialogs do not know ends the screens; here it ends the job.
      {"timed out", [](CliFixture& f) { f.t.printer.FailOn(PrinterOp::kSend, 24, 1, 3); }, 1,
       "kalvor2: printer timed out (code 24): capture"},
      {"settings",
       [](CliFixture& f) { f.printerSetupFault = "KALVOR2.INI line 2: unknown key \"x\""; }, 1,
       "kalvor2: KALVOR2.INI line 2: unknown key \"x\""},
      {"job settings",
       [](CliFixture& f) { f.settingsFault = "KALVOR2.INI line 4: unknown key \"y\""; }, 1,
       "kalvor2: KALVOR2.INI line 4: unknown key \"y\""},
      {"data file unreadable", [](CliFixture& f) { f.t.disk.FailOn(DiskOp::kOpen, 70); }, 1,
       "kalvor2: cannot read KALVOR2.DAT: permission denied (code 70)"},
      {"data file read fails", [](CliFixture& f) { f.t.disk.FailOn(DiskOp::kReadLine, 57); }, 1,
       "kalvor2: cannot read KALVOR2.DAT: device i/o error (code 57)"},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.what);
    CliFixture cli;
    cli.WriteDataFile(EncodeFormatLine(ImproperFormat("Fine", "Addition")) + "\r\n");
    c.arrange(cli);
    const CliRun run = cli.Run({"print", "Fine", "--seed", "99"});
    EXPECT_EQ(run.status, c.status);
    // The seed line appears only when the printer was set up without a fault. Disk and
    // job-settings failures stop earlier, so their output is the message alone.
    const bool reachedPrinter = cli.printerSetups > 0 && cli.printerSetupFault.empty();
    // The seed is told once the job starts, then the failure.
    EXPECT_EQ(run.err, (reachedPrinter ? std::string("seed 99\n") : "") + c.message + "\n");
    EXPECT_EQ(run.out, "");
    // No job may be recorded as finished, and the printer must not be left inside a job.
    EXPECT_TRUE(cli.t.printer.jobs.empty()) << "a job was finished";
    EXPECT_FALSE(cli.t.printer.inJob);
  }
}

}  // namespace

namespace {

// A job of the command line cannot reach a person: a question the screens
// would ask ends the job as a fault of the program instead of waiting, and a
// failure in a guarded step is thrown on without a dialog.
TEST(JobMachine, NobodyIsAtItsKeyboard) {
  // JobMachine is built from the test machine's clock, random source, disk and printer, and runs
  // unattended.
  TestMachine t;
  JobMachine job(t.clock, t.random, t.disk, t.printer);
  EXPECT_TRUE(job.m.unattended);
  // A question that would wait for a person throws std::logic_error instead.
  EXPECT_THROW(AskYesNoLine(job.m, 23, 1, "Replace it (Y/N)? "), std::logic_error);
  t.disk.FailOn(DiskOp::kOpen, 70);
  try {
    // The open failure comes out as a Failure carrying the disk's code 70, and the data file is
    // not created.
    EnsureFormatFile(job.m);
    ADD_FAILURE() << "the failure did not end the step";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.code, 70);
  }
  EXPECT_FALSE(t.disk.Exists(kFormatFileName));
}

}  // namespace

namespace {

// What a command wrote to standard output and did not get there is a
// failure: status 1 and a line on standard error. print names the file it
// made there too, so that nothing is lost.
TEST(CommandLine, AFailedWriteToStandardOutputIsAFailure) {
  // outputFull makes every write to standard output fail, and each command must then end with
  // status 1.
  struct Case {
    std::vector<std::string> arguments;
    std::string err;
  };
  const std::string said = "kalvor2: cannot write to standard output\n";
  const Case cases[] = {
      {{"list"}, said},
      {{"list", "--tsv"}, said},
      {{"--help"}, said},
      {{"--version"}, said},
      {{"print", "Fine", "--seed", "5"},
       "seed 5\n" + said + "kalvor2: printed to printout/one.pdf\n"},
  };
  for (const Case& c : cases) {
    CliFixture cli;
    cli.WriteDataFile(EncodeFormatLine(ImproperFormat("Fine", "Addition")) + "\r\n");
    cli.filesMade = [] { return std::vector<std::string>{"printout/one.pdf"}; };
    cli.outputFull = true;
    const CliRun run = cli.Run(c.arguments);
    EXPECT_EQ(run.status, 1) << c.arguments[0];
    EXPECT_EQ(run.err, c.err) << c.arguments[0];
  }
  // An empty listing writes nothing and has nothing to lose.
  CliFixture cli;
  cli.WriteDataFile("");
  cli.outputFull = true;
  EXPECT_EQ(cli.Run({"list", "--tsv"}).status, 0);
}

// A failing printer is explained in the port's own words, made safe for the
// terminal; only the troubles of this job count.
TEST(PrintCommand, APrinterFailureGivesThePortsReason) {
  CliFixture cli;
  cli.WriteDataFile(EncodeFormatLine(ImproperFormat("Fine", "Addition")) + "\r\n");
  // The port's list before the job, then after its failure.
  int asked = 0;
  // The first call, before the job, returns only the older trouble. Later calls add the new one,
  // and only that new one appears in the message.
  cli.troubles = [&asked] {
    std::vector<std::string> said{"an older trouble"};
    if (++asked > 1) {
      said.push_back("the PDF printer cannot make the folder afile\x1b]0;T\x07: Not a directory");
    }
    return said;
  };
  cli.t.printer.FailOn(PrinterOp::kBeginJob, 25);
  const CliRun run = cli.Run({"print", "Fine", "--seed", "5"});
  EXPECT_EQ(run.status, 1);
  // The escape and \x07 bytes of the port's words come out as the literal text \x1b and \x07.
  EXPECT_EQ(run.err,
            "seed 5\nkalvor2: printer not ready (code 25): the PDF printer cannot make the folder "
            "afile\\x1b]0;T\\x07: Not a directory\n");
  // Without the port's words, the printer's name, made safe.
  CliFixture named;
  named.WriteDataFile(EncodeFormatLine(ImproperFormat("Fine", "Addition")) + "\r\n");
  // With no troubles hook, the printer's name is reported instead, and its escape byte is shown as
  // \x1b text.
  named.printerName = "/dev/lp\x1b[2J";
  named.t.printer.FailOn(PrinterOp::kSend, 27);
  EXPECT_EQ(named.Run({"print", "Fine", "--seed", "5"}).err,
            "seed 5\nkalvor2: printer not ready (code 27): /dev/lp\\x1b[2J\n");
}

}  // namespace
