/*
 * Tests option parsing on a small table of five options, then the whole command line through
 * CliFixture. ParseArguments hands each recognised option to its callback, which writes into a
 * Chosen struct, and returns the operands and whether help was asked. A bad argument throws
 * UsageError, and the tests compare its fault text. SynopsisOf, DescriptionOf and UsageText render
 * the usage; the tests check its exact layout and an 80-column limit. The CommandLine tests run
 * full argument lists and read back the exit status, standard output and standard error, where a
 * usage error is a fault line followed by a line naming the relevant --help.
 */
#include "cli/options.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_test_support.h"
#include "testkit/test_helpers.h"

namespace {

// A small command's table: a pair of flags on one field, a choice, a number
// and a value checked by the caller.
struct Chosen {
  // These defaults stay until a callback overwrites them, so a test that reads a field after
  // parsing sees either the default or the last value handed in.
  bool proper = false;
  std::string style = "plain";
  std::uint64_t count = 1;
  std::string title;
};

// Every callback captures c by reference, so the Chosen passed in must outlive the parse. --proper
// and --improper write the same field, so whichever comes later on the line wins; --count accepts
// only 1 to 9.
std::vector<Option> Table(Chosen& c) {
  return {Flag("--proper", "only proper fractions", [&c] { c.proper = true; }),
          Flag("--improper", "improper fractions too", [&c] { c.proper = false; }),
          ChoiceOption("--style", {"plain", "modern"}, "the look of the page",
                       [&c](const std::string& s) { c.style = s; }),
          NumberOption("--count", "N", 1, 9, "a number from 1 to 9", "how many",
                       [&c](std::uint64_t n) { c.count = n; }),
          ValueOption("--title", "TEXT", "the title", [&c](const std::string& t) {
            // A fault thrown from inside a callback reaches the caller unchanged: "--title=" gives
            // exactly this text, as the fault table below expects.
            if (t.empty()) throw UsageError{"--title wants a text"};
            c.title = t;
          })};
}

// Returns the first UsageError's fault, or an empty string when the parse succeeds. Help and
// operands are ignored here.
std::string FaultOf(const std::vector<std::string>& arguments) {
  Chosen c;
  try {
    ParseArguments(arguments, 0, Table(c));
  } catch (const UsageError& e) {
    return e.fault;
  }
  return "";
}

// Traced: "first" and "second" are operands even between options. "-x-" is taken as --title's
// value despite its dash. --improper then --proper leaves proper true. After "--", "--count" and
// "-h" are plain operands, so help stays false.
TEST(ParseArguments, ReadsBothValueFormsAndTheLaterOfAPair) {
  Chosen c;
  const ParsedArguments parsed =
      ParseArguments({"first", "--proper", "--style=modern", "--count", "7", "--title", "-x-",
                      "second", "--improper", "--proper", "--", "--count", "-h"},
                     0, Table(c));
  EXPECT_FALSE(parsed.help);
  EXPECT_TRUE(c.proper);
  EXPECT_EQ(c.style, "modern");
  EXPECT_EQ(c.count, 7u);
  EXPECT_EQ(c.title, "-x-");
  EXPECT_EQ(parsed.operands, (std::vector<std::string>{"first", "second", "--count", "-h"}));
  // A value may hold "=": only the first one splits.
  ParseArguments({"--title=a=b"}, 0, Table(c));
  EXPECT_EQ(c.title, "a=b");
}

// -h or --help counts only where an option may stand: it wins over an unknown option or a bad
// count beside it. As the value of --count it is a bad number, and as the value of --title it is
// an accepted text. After "--" it is an operand. "--help=yes" is named in the fault without its
// "=yes".
TEST(ParseArguments, HelpOnlyWhereItStandsAsAnOption) {
  struct Case {
    std::vector<std::string> arguments;
    bool help;
    std::string fault;
  };
  const Case cases[] = {
      {{"-h"}, true, ""},
      {{"x", "--count", "0", "--help"}, true, ""},  // help wins over a fault beside it
      {{"--bogus", "-h"}, true, ""},
      {{"--count", "-h"}, false, "--count wants a number from 1 to 9, not \"-h\""},
      {{"--count=--help"}, false, "--count wants a number from 1 to 9, not \"--help\""},
      {{"--title", "--help"}, false, ""},
      {{"--", "-h"}, false, ""},
      {{"--help=yes"}, false, "unknown option \"--help\""},
  };
  for (const Case& c : cases) {
    Chosen chosen;
    std::string fault;
    bool help = false;
    try {
      help = ParseArguments(c.arguments, 0, Table(chosen)).help;
    } catch (const UsageError& e) {
      fault = e.fault;
    }
    // The first argument labels the failing case in the test output.
    EXPECT_EQ(help, c.help) << c.arguments[0];
    EXPECT_EQ(fault, c.fault) << c.arguments[0];
  }
}

// Covered: a missing value, a value out of range, a leading blank that is rejected, a value given
// to a flag, an empty value passed on to the callback, unknown short or differently cased names,
// and control bytes shown as \x escapes. The last two cases swap their order, and each reports the
// fault it meets first.
TEST(ParseArguments, FaultsNameTheOptionAndTheFirstComesFirst) {
  struct Case {
    std::vector<std::string> arguments;
    std::string fault;
  };
  const Case cases[] = {
      {{"--style", "fancy"}, "--style wants plain or modern, not \"fancy\""},
      {{"--style"}, "--style needs a value"},
      {{"--count", "10"}, "--count wants a number from 1 to 9, not \"10\""},
      {{"--count", " 3"}, "--count wants a number from 1 to 9, not \" 3\""},
      {{"--proper=yes"}, "--proper takes no value"},
      {{"--title="}, "--title wants a text"},
      {{"-p"}, "unknown option \"-p\""},
      {{"--Proper"}, "unknown option \"--Proper\""},
      {{"--nope\x1b]0;x\a"}, "unknown option \"--nope\\x1b]0;x\\x07\""},
      {{"--count", "0", "--style", "x"}, "--count wants a number from 1 to 9, not \"0\""},
      {{"--style", "x", "--count", "0"}, "--style wants plain or modern, not \"x\""},
  };
  for (const Case& c : cases) EXPECT_EQ(FaultOf(c.arguments), c.fault) << c.arguments[0];
}

TEST(CommandUsage, AnOptionInTheTableIsInTheUsageWithin80Columns) {
  Chosen c;
  // The description holds a newline, so it spreads over two lines of the description output.
  const CommandUsage usage{"make", "NAME", "makes a thing\nof many parts", Table(c)};
  const std::string synopsis = SynopsisOf(usage, 7);
  EXPECT_EQ(synopsis,
            "kalvor2 make NAME [--proper] [--improper] [--style plain|modern]\n"
            "                    [--count N] [--title TEXT]\n");
  // The command name is padded to 7 columns, and option names get a field 16 wide, so help starts
  // at column 23. "--style plain|modern" is 20 characters, too long for that field, so its help
  // moves to its own line at column 23.
  EXPECT_EQ(DescriptionOf(usage),
            "make   makes a thing\n"
            "       of many parts\n"
            "       --proper        only proper fractions\n"
            "       --improper      improper fractions too\n"
            "       --style plain|modern\n"
            "                       the look of the page\n"
            "       --count N       how many\n"
            "       --title TEXT    the title\n");
  // Every line of the whole usage, not only this table's, must fit in 80 columns.
  std::istringstream lines(UsageText());
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;
}

// An option's value that looks like help is still a value, so a bad one is a usage error with
// status 2 and nothing on standard output. After "--", "-h" is looked up as a name and fails with
// status 3. An option placed before the command is unknown.
TEST(CommandLine, HelpAsAnOptionsValueIsAUsageError) {
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string firstErrorLine;
  };
  const Case cases[] = {
      {{"print", "Fine", "--seed", "-h"},
       2,
       "kalvor2: --seed wants a whole number or a version code, not \"-h\""},
      {{"print", "Fine", "--pages=--help"},
       2,
       "kalvor2: --pages wants a number from 1 to 5, not \"--help\""},
      {{"list", "--by", "-h"}, 2, "kalvor2: --by wants name or type, not \"-h\""},
      {{"print", "--", "-h"},
       3,
       "kalvor2: no saved format named \"-h\": no KALVOR2.DAT in /classes/5b"},
      {{"--version", "x"}, 2, "kalvor2: --version takes no \"x\""},
      {{"--"}, 2, "kalvor2: no command"},
      {{"--pages", "3"}, 2, "kalvor2: unknown option \"--pages\""},
  };
  for (const Case& c : cases) {
    CliFixture cli;
    const CliRun run = cli.Run(c.arguments);
    EXPECT_EQ(run.status, c.status) << c.arguments[0] << " " << c.arguments.back();
    EXPECT_EQ(run.FirstErrorLine(), c.firstErrorLine);
    EXPECT_EQ(run.out, "");
  }
  CliFixture cli;
  // Help wins even after a bad --pages 9: status 0 and only print's own usage on standard output.
  const CliRun help = cli.Run({"print", "--pages", "9", "--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out, UsageText("print"));
}

// Every usage error writes exactly two lines to standard error. The second names the command's
// --help, or the top-level --help when no known command was given. An empty fault skips the check
// of the first line only.
TEST(CommandLine, AUsageErrorIsItsFaultAndWhereTheUsageIs) {
  struct Case {
    std::vector<std::string> arguments;
    std::string fault;
    std::string command;  // whose --help the second line names
  };
  const Case cases[] = {
      {{"print", "Fine", "--pages", "9"},
       "kalvor2: --pages wants a number from 1 to 5, not \"9\"",
       "print "},
      {{"print"}, "kalvor2: print needs the NAME of a saved format", "print "},
      {{"export", "Fine"}, "kalvor2: export needs --to gift or --to moodle-xml", "export "},
      {{"save", "A"},
       "kalvor2: a format needs --type (--type, --across, --down, --digits and --ranges)",
       "save "},
      {{"list", "--tsv=1"}, "kalvor2: --tsv takes no value", "list "},
      {{"rename", "A"}, "", "rename "},
      {{"delete"}, "", "delete "},
      {{"show", "--by", "name"}, "kalvor2: unknown option \"--by\"", "show "},
      {{"extra"}, "kalvor2: unknown command \"extra\"", ""},
      {{}, "kalvor2: no command", ""},
      {{"--pages", "3"}, "kalvor2: unknown option \"--pages\"", ""},
  };
  for (const Case& c : cases) {
    CliFixture cli;
    const CliRun run = cli.Run(c.arguments);
    // An empty argument list is labelled "(none)" so that it is never indexed.
    const std::string shown = c.arguments.empty() ? "(none)" : c.arguments[0];
    EXPECT_EQ(run.status, 2) << shown;
    const std::vector<std::string> lines = SplitTextLines(run.err);
    // ASSERT stops this case before lines[1] is read on a short output.
    ASSERT_EQ(lines.size(), 2u) << run.err;
    if (!c.fault.empty()) {
      EXPECT_EQ(lines[0], c.fault);
    }
    EXPECT_EQ(lines[1], "Try 'kalvor2 " + c.command + "--help'.");
    EXPECT_EQ(run.out, "");
  }
}

// Each command's --help starts with its own usage line, mentions no other command, and adds no
// line that is not in the whole usage text.
TEST(CommandLine, ACommandsHelpIsItsOwnPartOfTheUsage) {
  const std::vector<std::string> commands = {"list", "print",  "export", "save",
                                             "show", "rename", "delete"};
  const std::string whole = UsageText();
  for (const std::string& command : commands) {
    SCOPED_TRACE(command);
    CliFixture cli;
    const CliRun run = cli.Run({command, "--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out.rfind("usage: kalvor2 " + command + " ", 0), 0u) << run.out;
    for (const std::string& other : commands) {
      // Its own synopsis and description, no other command's.
      const bool shown = run.out.find("kalvor2 " + other + " ") != std::string::npos ||
                         run.out.find("\n" + other + " ") != std::string::npos;
      EXPECT_EQ(shown, other == command) << other;
    }
    // Each of its lines stands in the whole usage too.
    for (const std::string& line : SplitTextLines(run.out)) {
      // Only the lines after the "usage: " line must appear word for word in the whole text.
      if (line.rfind("usage: ", 0) == 0) continue;
      EXPECT_NE(whole.find(line), std::string::npos) << line;
    }
  }
  CliFixture cli;
  EXPECT_EQ(cli.Run({"--help"}).out, whole);
  // The bare --help output is the whole usage, and that includes the top-level synopsis.
  EXPECT_NE(whole.find("kalvor2 --help | --version"), std::string::npos);
}

}  // namespace
