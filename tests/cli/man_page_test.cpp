// The man page's SYNOPSIS against the option tables that parse and write the
// usage: each command's line names its own options, and no other command's.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "testkit/test_helpers.h"

namespace {

// The options each command's SYNOPSIS entry names, from ".B kalvor2 COMMAND"
// to the next ".br".
std::map<std::string, std::set<std::string>> SynopsisOptions(const std::string& page,
                                                             std::set<std::string>& valuesNamed) {
  std::map<std::string, std::set<std::string>> options;
  const std::size_t from = page.find(".SH SYNOPSIS\n");
  const std::size_t to = page.find(".SH ", from + 1);
  std::string command;
  const std::regex option(R"(\\-\\-([a-z]+(?:\\-[a-z]+)*))");
  for (const std::string& line : SplitTextLines(page.substr(from, to - from))) {
    if (line == ".br") {
      command.clear();
    } else if (line.rfind(".B kalvor2 ", 0) == 0) {
      command = line.substr(11);
      options[command];
    } else if (!command.empty()) {
      if (line.find("FORMAT VALUES") != std::string::npos) valuesNamed.insert(command);
      for (std::sregex_iterator m(line.begin(), line.end(), option), end; m != end; ++m) {
        std::string name = "--" + (*m)[1].str();
        name.erase(std::remove(name.begin() + 2, name.end(), '\\'), name.end());
        options[command].insert(name);
      }
    }
  }
  return options;
}

TEST(ManPage, EachCommandsSynopsisNamesItsOwnOptions) {
  const std::string page = ReadFileBytes(std::string(KV_SOURCE_DIR) + "/docs/kalvor2.1");
  ASSERT_FALSE(page.empty());
  const std::vector<CommandUsage> commands = CommandUsages();
  // The format's values stand as "FORMAT VALUES", described once below.
  const std::set<std::string> values = {"--type", "--across", "--down", "--digits", "--ranges"};
  std::set<std::string> valuesNamed;
  const std::map<std::string, std::set<std::string>> synopsis = SynopsisOptions(page, valuesNamed);
  for (const CommandUsage& usage : commands) {
    SCOPED_TRACE(usage.command);
    ASSERT_TRUE(synopsis.count(usage.command));
    std::set<std::string> table;
    bool takesValues = false;
    for (const Option& o : usage.options) {
      if (values.count(o.name)) {
        takesValues = true;
      } else {
        table.insert(o.name);
      }
    }
    EXPECT_EQ(synopsis.at(usage.command), table);
    EXPECT_EQ(valuesNamed.count(usage.command) == 1, takesValues);
  }
}

}  // namespace
