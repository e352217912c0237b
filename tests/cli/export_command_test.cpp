// kalvor2 export: question k is problem k of a print job of the same seed,
// the file goes to standard output or to --output (never over an existing
// file without --force), and every refusal has its status and one line.
#include "cli/export_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli_test_support.h"
#include "generate/generate_problems.h"
#include "problems/job_problems.h"
#include "testkit/format_builder.h"
#include "testkit/test_helpers.h"

namespace {

// Weekly is a 3 x 3 Multiplication format named "Week 3". The tests both store it as a record and
// draw from it directly, so the expected problems and the command's output start from the same
// values.
WorksheetFormat Weekly() {
  return MakeFormat({.name = "Week 3", .type = "Multiplication", .across = 3, .down = 3});
}

// A record as the data file holds it: the encoded line closed by CR LF. Joining two of these
// builds a file of several records.
std::string FormatLine(const WorksheetFormat& format) { return EncodeFormatLine(format) + "\r\n"; }

TEST(ExportCommand, QuestionKIsProblemKOfThePrintJobOfTheSeed) {
  CliFixture cli;
  cli.WriteDataFile(FormatLine(Weekly()));
  // Twenty questions with seed 4242. At nine problems a page, they need three pages (9 + 9 + 2).
  const CliRun run =
      cli.Run({"export", "Week 3", "--to", "gift", "--questions", "20", "--seed", "4242"});
  ASSERT_EQ(run.status, 0) << run.err;
  // Standard error carries exactly one line, the seed, which lets the run be repeated.
  EXPECT_EQ(run.err, "seed 4242\n");
  // The problems of a print job of three pages of 3 x 3, drawn as print
  // draws them; 20 questions run into the third page.
  TestRandom random;
  // A separate TestRandom with the same seed and three pages gives the numbers the export must
  // have used. Only the draw is compared, not anything else the print job would do.
  const ProblemSet set = DrawJobProblems(Weekly(), 3, 4242, random);
  std::size_t k = 0;
  // Questions follow the page order: page, then row, then column. The k < 20 guard ends the walk
  // at question 20, which is page 3, row 1, column 2.
  for (std::size_t page = 1; page <= 3; ++page) {
    for (std::size_t row = 1; row <= 3; ++row) {
      for (std::size_t column = 1; column <= 3 && k < 20; ++column) {
        ++k;
        const auto at = [&](std::size_t table) {
          // Tables 1 and 3 form the first fraction and tables 2 and 4 the second, as the question
          // text below shows. Tables 5 and 6 give the answer.
          return std::to_string(set.tables[table][page][row][column]);
        };
        // TeX by default, every backslash and brace escaped for GIFT.
        const std::string question =
            "::Week 3 " + std::to_string(k) + "::[html]Work out \\\\(\\\\frac\\{" + at(1) +
            "\\}\\{" + at(3) + "\\} \\\\times \\\\frac\\{" + at(2) + "\\}\\{" + at(4) + "\\}\\\\).";
        EXPECT_NE(run.out.find(question), std::string::npos) << question;
        // A denominator of 1 makes the answer a whole number, so "=5" is expected rather than
        // "=5/1".
        const std::string answer =
            at(6) == "1" ? "\t=" + at(5) + "\n" : "\t=" + at(5) + "/" + at(6) + "\n";
        const std::size_t at_question = run.out.find(question);
        // The expected answer must be the first "\t=" after its own question. A match further down
        // would belong to a later question.
        EXPECT_EQ(run.out.find(answer, at_question), run.out.find("\t=", at_question)) << answer;
      }
    }
  }
  // Nothing is written past the number asked for.
  EXPECT_EQ(run.out.find("::Week 3 21::"), std::string::npos);
}

TEST(ExportCommand, TheChoicesOfPrintChooseTheQuestions) {
  // Like denominators and proper fractions: the problems that print draws
  // with the same options and seed.
  CliFixture cli;
  cli.WriteDataFile(FormatLine(Weekly()));
  const CliRun run = cli.Run({"export", "Week 3", "--to", "gift", "--questions", "9", "--seed",
                              "31", "--denominators", "like", "--proper", "--math", "text"});
  ASSERT_EQ(run.status, 0) << run.err;
  TestRandom random;
  // These choices mirror --denominators like and --proper. The run's --math text affects only how
  // the questions are written.
  const ProblemChoices choices{.denominators = DenominatorChoice::kLike, .properOnly = true};
  // One page is enough, because nine questions fill one 3 x 3 page.
  const ProblemSet set = DrawJobProblems(Weekly(), 1, 31, random, choices);
  for (std::size_t k = 1; k <= 9; ++k) {
    // Question k maps to its row and column. For example, k = 5 gives row 2, column 2, and k = 7
    // gives row 3, column 1.
    const std::size_t row = (k - 1) / 3 + 1;
    const std::size_t column = (k - 1) % 3 + 1;
    const auto at = [&](std::size_t table) {
      return std::to_string(set.tables[table][1][row][column]);
    };
    // With like denominators, tables 3 and 4 agree in every problem.
    EXPECT_EQ(at(3), at(4)) << "like denominators";
    // --math text writes plain slashes and a multiplication sign (U+00D7), with none of the TeX
    // escapes of the default.
    const std::string question = "::Week 3 " + std::to_string(k) + "::[html]Work out " + at(1) +
                                 "/" + at(3) + " \u00D7 " + at(2) + "/" + at(4) + ".";
    EXPECT_NE(run.out.find(question), std::string::npos) << question;
  }
}

TEST(ExportCommand, TheSameSeedWritesTheSameBytes) {
  for (const char* to : {"gift", "moodle-xml"}) {
    CliFixture cli;
    cli.WriteDataFile(FormatLine(Weekly()));
    const CliRun a = cli.Run({"export", "Week 3", "--to", to, "--seed", "7"});
    const CliRun b = cli.Run({"export", "Week 3", "--to", to, "--seed", "7"});
    // A different seed must change the bytes, which shows the seed drives the questions.
    const CliRun c = cli.Run({"export", "Week 3", "--to", to, "--seed", "8"});
    ASSERT_EQ(a.status, 0) << a.err;
    EXPECT_EQ(a.out, b.out) << to;
    EXPECT_NE(a.out, c.out) << to;
    // Twenty questions when none are asked for.
    const std::string marker = std::string(to) == "gift" ? "\n::Week 3 " : "<question ";
    std::size_t count = 0;
    for (std::size_t at = a.out.find(marker); at != std::string::npos;
         at = a.out.find(marker, at + 1)) {
      ++count;
    }
    EXPECT_EQ(count, 20u) << to;
  }
}

TEST(ExportCommand, OutputFileIsNeverWrittenOverWithoutForce) {
  CliFixture cli;
  cli.WriteDataFile(FormatLine(Weekly()));
  // A relative --output lies in the test disk's folder, so this is where the file lands.
  const std::string path = cli.t.disk.PathOf("quiz.xml").string();

  CliRun run = cli.Run({"export", "Week 3", "--to", "moodle-xml", "--output", "quiz.xml"});
  ASSERT_EQ(run.status, 0) << run.err;
  // With --output, standard output carries only the file's name.
  EXPECT_EQ(run.out, "quiz.xml\n");
  const std::string first = ReadFileBytes(path);
  // The file must begin with the XML declaration and the quiz element.
  EXPECT_EQ(first.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quiz>\n", 0), 0u);

  run = cli.Run({"export", "Week 3", "--to", "gift", "--output", "quiz.xml"});
  EXPECT_EQ(run.status, 1);
  // Standard error's first line is skipped; the refusal is its second and last line.
  EXPECT_EQ(run.err.substr(run.err.find('\n') + 1),
            "kalvor2: \"quiz.xml\" already exists (--force replaces it)\n");
  // The refused run leaves the earlier file byte for byte.
  EXPECT_EQ(ReadFileBytes(path), first);

  run = cli.Run({"export", "Week 3", "--to", "gift", "--output", "quiz.xml", "--force"});
  EXPECT_EQ(run.status, 0) << run.err;
  // With --force the GIFT file replaces the XML one, starting with its header line.
  EXPECT_EQ(ReadFileBytes(path).rfind("// KALVORINE 2: 20 questions", 0), 0u);

  // A folder that does not exist makes the write fail. The system's error text ends up in the
  // message.
  run = cli.Run({"export", "Week 3", "--to", "gift", "--output", "no/such/folder/quiz.txt"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("kalvor2: cannot write "), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("No such file or directory"), std::string::npos) << run.err;
  // Nothing hidden of the writes is left beside the file either (the data
  // file's lock aside).
  for (const auto& entry : std::filesystem::directory_iterator(cli.t.disk.PathOf(""))) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(name == "KALVOR2.DAT" || name == "quiz.xml" || name == ".KALVOR2.DAT.lock") << name;
  }
}

TEST(ExportCommand, Refusals) {
  // A first denominator starting at 0 is refused by save (range 3 in its refusals). Here it is
  // written straight into the file, so export itself must catch it.
  WorksheetFormat broken = Weekly();
  broken.name = "broken";
  broken.ranges[3] = {"0", "9"};
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string firstLine;
  };
  // The statuses seen here are 2 for bad arguments, 3 for an unknown name and 4 for a format that
  // cannot be exported.
  const Case cases[] = {
      {{"export", "Week 3"}, 2, "kalvor2: export needs --to gift or --to moodle-xml"},
      {{"export", "--to", "gift"}, 2, "kalvor2: export needs the NAME of a saved format"},
      {{"export", "Week 3", "--to", "csv"},
       2,
       "kalvor2: --to wants gift or moodle-xml, not \"csv\""},
      {{"export", "Week 3", "--to", "gift", "--questions", "0"},
       2,
       "kalvor2: --questions wants a number from 1 to 1000, not \"0\""},
      {{"export", "Week 3", "--to", "gift", "--questions", "1001"},
       2,
       "kalvor2: --questions wants a number from 1 to 1000, not \"1001\""},
      {{"export", "Week 4", "--to", "gift"},
       3,
       "kalvor2: no saved format named \"Week 4\" in KALVOR2.DAT"},
      {{"export", "Week 3", "--to", "gift", "--math", "mathml"},
       2,
       "kalvor2: --math wants tex or text, not \"mathml\""},
      {{"export", "Week 3", "--to", "gift", "--category", ""},
       2,
       "kalvor2: --category wants a category name"},
      {{"export", "Week 3", "--to", "gift", "--category", "Week\n3"},
       2,
       "kalvor2: --category wants UTF-8 text without control characters, not \"Week\\x0a3\""},
      {{"export", "Week 3", "--to", "gift", "--category", "Term 1/"},
       2,
       "kalvor2: --category wants a name on each side of every \"/\", not \"Term 1/\""},
      {{"export", "Week 3", "--to", "gift", "--category", "/Term 1"},
       2,
       "kalvor2: --category wants a name on each side of every \"/\", not \"/Term 1\""},
      {{"export", "Week 3", "--to", "gift", "--category", "Term 1/ /x"},
       2,
       "kalvor2: --category wants a name on each side of every \"/\", not \"Term 1/ /x\""},
      {{"export", "broken", "--to", "gift"},
       4,
       "kalvor2: the format \"broken\" holds invalid ranges or layout and cannot be exported"},
  };
  // Each case gets a fresh fixture whose file holds both Weekly and broken, so every name lookup
  // sees both records.
  for (const Case& c : cases) {
    CliFixture cli;
    cli.WriteDataFile(FormatLine(Weekly()) + FormatLine(broken));
    const CliRun run = cli.Run(c.arguments);
    EXPECT_EQ(run.status, c.status) << c.firstLine;
    EXPECT_EQ(run.FirstErrorLine(), c.firstLine);
    // No refusal writes any of the file to standard output.
    EXPECT_EQ(run.out, "");
  }
  // KALVOR2.INI's choices cannot be read: nothing is drawn or written.
  CliFixture cli;
  cli.WriteDataFile(FormatLine(Weekly()));
  cli.settingsFault = "KALVOR2.INI line 4: unknown key \"y\"";
  const CliRun run = cli.Run({"export", "Week 3", "--to", "gift"});
  EXPECT_EQ(run.status, 1);
  // The settings fault reaches standard error whole, after the program's prefix, and the status is
  // 1.
  EXPECT_EQ(run.err, "kalvor2: KALVOR2.INI line 4: unknown key \"y\"\n");
  EXPECT_EQ(run.out, "");
}

TEST(ExportCommand, CategoryPathsAsMoodleSplitsThem) {
  // "//" is a slash within a name, so it leaves no name blank.
  for (const char* path : {"Term 1", "Term 1/Week 3", "a//b/c", "Br\u00FCche <1>"}) {
    CliFixture cli;
    cli.WriteDataFile(FormatLine(Weekly()));
    const CliRun run = cli.Run({"export", "Week 3", "--to", "gift", "--category", path});
    EXPECT_EQ(run.status, 0) << path << ": " << run.err;
  }
}

TEST(ExportCommand, AThousandQuestionsAtMost) {
  CliFixture cli;
  cli.WriteDataFile(FormatLine(Weekly()));
  const CliRun run =
      cli.Run({"export", "Week 3", "--to", "gift", "--questions", "1000", "--seed", "1"});
  ASSERT_EQ(run.status, 0) << run.err;
  // The leading newline anchors each title at the start of a line, so question 1000 is present and
  // 1001 is not.
  EXPECT_NE(run.out.find("\n::Week 3 1000::"), std::string::npos);
  EXPECT_EQ(run.out.find("\n::Week 3 1001::"), std::string::npos);
}
TEST(ExportCommand, DistinctQuestionsOrARefusalThatNamesTheShortfall) {
  // Numerators 1-3 over 2-3: 36 different products.
  WorksheetFormat small = Weekly();
  // The four ranges allow 3 x 3 x 2 x 2 = 36 combinations of values.
  small.ranges[1] = small.ranges[2] = {"1", "3"};
  small.ranges[3] = small.ranges[4] = {"2", "3"};
  CliFixture cli;
  cli.WriteDataFile(FormatLine(small));
  const CliRun all = cli.Run({"export", "Week 3", "--to", "gift", "--questions", "36", "--seed",
                              "8", "--distinct", "--math", "text"});
  ASSERT_EQ(all.status, 0) << all.err;
  std::set<std::string> questions;
  std::istringstream lines(all.out);
  for (std::string line; std::getline(lines, line);) {
    // Only the text from "Work out " onward is kept. The numbered title is dropped, so two
    // questions with the same fractions collide in the set.
    const std::size_t work = line.find("Work out ");
    if (work != std::string::npos) {
      EXPECT_TRUE(questions.insert(line.substr(work)).second) << line;
    }
  }
  EXPECT_EQ(questions.size(), 36u);
  const CliRun refused =
      cli.Run({"export", "Week 3", "--to", "gift", "--questions", "37", "--distinct"});
  // One question more than the ranges allow is refused with status 4, and nothing is written.
  EXPECT_EQ(refused.status, 4);
  EXPECT_EQ(refused.FirstErrorLine(),
            "kalvor2: the format \"Week 3\" cannot be exported with these choices: the ranges "
            "allow only 36 different problems, 37 are needed");
  EXPECT_EQ(refused.out, "");
}

}  // namespace
