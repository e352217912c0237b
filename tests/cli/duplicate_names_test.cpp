// A name that several records share (another program saved it twice, or a
// file was joined by hand): every command that acts on NAME takes the first
// of them alone, as show and print always did, and says on standard error
// that others share the name; the other records keep their bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli_test_support.h"

namespace {

const std::string kFirst =
    "\"A\",\"Addition\",4,5,1,2,1,2,\"1\",\"9\",\"10\",\"99\",\"1\",\"9\",\"10\",\"99\"\r\n";
const std::string kOther =
    "\"B\",\"Division\",3,3,2,2,2,2,\"10\",\"99\",\"10\",\"99\",\"10\",\"99\",\"10\",\"99\"\r\n";
const std::string kSecond =
    "\"A\",\"Comparison\",5,10,1,1,1,1,\"1\",\"9\",\"1\",\"9\",\"1\",\"9\",\"1\",\"9\"\r\n";
// The same name with blanks around it answers to NAME too.
const std::string kThird =
    "\" A \",\"Multiplication\",3,4,1,1,1,1,\"1\",\"9\",\"1\",\"9\",\"1\",\"9\",\"1\",\"9\"\r\n";

TEST(DuplicateNames, EveryCommandOnNameTakesTheFirstAndSaysOthersShareIt) {
  const std::string saved =
      "\"A\",\"Subtraction\",3,3,1,1,1,1,\"1\",\"9\",\"1\",\"9\",\"1\",\"9\",\"1\",\"9\"\r\n";
  const std::string renamed = "\"C\"" + kFirst.substr(3);
  struct Case {
    std::vector<std::string> arguments;
    std::string after;  // the data file afterwards
  };
  const Case cases[] = {
      {{"delete", "A"}, kOther + kSecond + kThird},
      {{"rename", "A", "C"}, renamed + kOther + kSecond + kThird},
      {{"save", "A", "--type", "subtraction", "--across", "3", "--down", "3", "--digits", "1,1,1,1",
        "--ranges", "1-9,1-9,1-9,1-9", "--replace"},
       saved + kOther + kSecond + kThird},
      {{"show", "A"}, kFirst + kOther + kSecond + kThird},
      {{"export", "A", "--to", "gift", "--questions", "1"}, kFirst + kOther + kSecond + kThird},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments[0]);
    CliFixture cli;
    cli.WriteDataFile(kFirst + kOther + kSecond + kThird);
    const CliRun run = cli.Run(c.arguments);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("kalvor2: 2 other saved formats share the name \"A\"; the first one "
                           "is used\n"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(cli.t.disk.ReadAll(kFormatFileName), c.after);
  }
}

TEST(DuplicateNames, OneOtherIsSaidInTheSingularAndNoneNotAtAll) {
  CliFixture cli;
  cli.WriteDataFile(kFirst + kOther + kSecond);
  const CliRun shared = cli.Run({"show", "A"});
  EXPECT_NE(shared.err.find("kalvor2: 1 other saved format shares the name \"A\"; the first one "
                            "is used\n"),
            std::string::npos)
      << shared.err;
  EXPECT_NE(shared.out.find("Addition"), std::string::npos) << shared.out;
  const CliRun alone = cli.Run({"show", "B"});
  EXPECT_EQ(alone.status, 0);
  EXPECT_EQ(alone.err.find("share"), std::string::npos) << alone.err;
}
}  // namespace
