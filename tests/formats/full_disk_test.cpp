// A disk that fills up in the middle of a write takes part of the bytes and
// then refuses the rest. Whether the user frees space and repeats the step or
// gives it up, and while the dialog asks, the data file must be its old or
// its new complete version, never with a torn or doubled record. And a scratch file name that
// someone made a link to another file must never lead the program's writes
// there.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "format_test_util.h"
#include "formats/format_file.h"
#include "formats/format_screens.h"
#include "formats/save_format.h"
#include "screen/keys.h"
#include "testkit/test_helpers.h"
#include "testkit/test_machine.h"

namespace {

const std::vector<std::string> kNames = {"d", "b", "c", "a"};

RewriteRule Rule(RewriteRule::Kind kind, const std::string& name) {
  RewriteRule rule;
  rule.kind = kind;
  rule.name = name;
  rule.newName = "renamed";
  rule.format = MakeFormat("", "Division", 5, 3);
  return rule;
}

struct Operation {
  const char* name;
  int writes;  // the write steps it takes on the file above
  std::function<void(Machine&)> run;
  std::string after;  // the data file once it went through
};

std::vector<Operation> Operations() {
  const std::string before = FileOf(kNames);
  WorksheetFormat overwritten = MakeFormat("b", "Division", 5, 3);
  return {
      {"save", 1, [](Machine& m) { AppendFormat(m, MakeFormat("new")); },
       before + Line(MakeFormat("new"))},
      {"overwrite", 4,
       [](Machine& m) { RewriteFormatFile(m, Rule(RewriteRule::Kind::kOverwrite, "b")); },
       FileOf({"d"}) + Line(overwritten) + FileOf({"c", "a"})},
      {"rename", 4, [](Machine& m) { RewriteFormatFile(m, Rule(RewriteRule::Kind::kRename, "c")); },
       FileOf({"d", "b", "renamed", "a"})},
      {"delete", 3, [](Machine& m) { RewriteFormatFile(m, Rule(RewriteRule::Kind::kDelete, "d")); },
       FileOf({"b", "c", "a"})},
      {"sort", 4, [](Machine& m) { SortFormatFile(m, SortKey::kName); },
       FileOf({"a", "b", "c", "d"})},
  };
}

TEST(FullDisk, EveryWriteCutShortIsTakenBackOnRetryAndOnEsc) {
  const std::string before = FileOf(kNames);
  for (const Operation& op : Operations()) {
    for (int write = 0; write < op.writes; ++write) {
      // A few bytes of the line, or all of it but the LF of its line end.
      for (std::size_t keep : {std::size_t{3}, Line(MakeFormat("d")).size() - 1}) {
        for (bool retry : {true, false}) {
          TestMachine run;
          run.disk.WriteAll(kFormatFileName, before);
          run.disk.FailWritePartWay(keep, 1, write);
          run.keyboard.Press(retry ? "x" : key::kEsc);
          // While the dialog waits, the data file is its old self: a reader,
          // or a program killed there, finds no part of a record.
          std::string whileAsking;
          run.keyboard.onKey = [&] { whileAsking = run.disk.ReadAll(kFormatFileName); };
          op.run(run.m);
          const std::string where = std::string(op.name) + ", write " + std::to_string(write) +
                                    ", " + std::to_string(keep) + " bytes kept, " +
                                    (retry ? "repeated" : "given up");
          EXPECT_TRUE(run.keyboard.Empty()) << where << ": no dialog came";
          EXPECT_EQ(whileAsking, before) << where << ", while the dialog asked";
          EXPECT_EQ(run.disk.ReadAll(kFormatFileName), retry ? op.after : before) << where;
          EXPECT_EQ(run.m.AbortFlag, retry ? AbortState::kNone : AbortState::kAbandoned) << where;
        }
      }
    }
  }
}

// The save dialog over a nearly full disk: the record is cut short, the user
// frees space and presses a key; the file then holds the record once.
TEST(FullDisk, SavingANewFormatWritesItOnceAfterTheRetry) {
  TestMachine run;
  run.disk.WriteAll(kFormatFileName, FileOf({"abc"}));
  run.disk.FailWritePartWay(20, 2);
  run.keyboard.Type("NEW\ry\r");
  run.keyboard.Press({"x", "x"});
  SaveFormat(run.m, MakeFormat(""));
  EXPECT_EQ(run.disk.ReadAll(kFormatFileName), FileOf({"abc", "NEW"}));
}

// A link named after a scratch file, to a file outside the folder.
class LinkedScratch : public ::testing::Test {
 protected:
  void SetUp() override {
    outside = std::filesystem::path(t.disk.Dir()).parent_path() /
              ("kalvor2-outside-" + std::to_string(::getpid()));
    std::filesystem::remove(outside);
    {
      std::ofstream out(outside, std::ios::binary);
      out << kOutside;
    }
    std::filesystem::create_symlink(outside, t.disk.PathOf(kScratchFileName));
  }
  void TearDown() override { std::filesystem::remove(outside); }
  static constexpr const char* kOutside = "not a data file\r\n";
  TestMachine t;
  std::filesystem::path outside;
};

TEST_F(LinkedScratch, RewritesNeverWriteThroughTheLink) {
  for (const Operation& op : Operations()) {
    if (std::string(op.name) == "save") continue;  // an append makes no scratch file
    std::filesystem::remove(t.disk.PathOf(kScratchFileName));
    std::filesystem::create_symlink(outside, t.disk.PathOf(kScratchFileName));
    t.disk.WriteAll(kFormatFileName, FileOf(kNames));
    op.run(t.m);
    EXPECT_EQ(t.m.AbortFlag, AbortState::kNone) << op.name;
    EXPECT_EQ(ReadFileBytes(outside), kOutside) << op.name;
    const auto data = std::filesystem::symlink_status(t.disk.PathOf(kFormatFileName));
    EXPECT_TRUE(std::filesystem::is_regular_file(data)) << op.name;
    EXPECT_EQ(t.disk.ReadAll(kFormatFileName), op.after) << op.name;
  }
}

}  // namespace
