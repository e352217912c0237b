// Two programs on one data file, one of them played by the test between the
// keys of the other: the lock and its waits, decisions checked again under
// it, list entries found again, links and modes kept, and files that are no
// data files.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "format_test_util.h"
#include "formats/format_screens.h"
#include "formats/save_format.h"
#include "records/failure.h"
#include "screen/keys.h"
#include "testkit/no_regular_files.h"
#include "testkit/test_machine.h"

namespace {

namespace fs = std::filesystem;

// The machines' disks are real folders in the temporary folder, and their
// locks real locks.
class DataFileLock : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!FileLocksWorkUnder(fs::temp_directory_path())) GTEST_SKIP() << kNoFileLocks;
  }
};

// What row 25 showed while the program paused (the first pause only).
struct FooterWatch {
  explicit FooterWatch(TestMachine& t) {
    t.clock.onSleep = [this, &t] {
      if (seen.empty()) seen = RowText(t.screen, 25);
    };
  }
  std::string seen;
};

TEST_F(DataFileLock, AWaitIsShownOnRow25AndTheOperationGoesOn) {
  TestMachine t;
  t.disk.WriteAll(kFormatFileName, FileOf({"a"}));
  FillScreen(t.screen);
  const std::string footer = RowText(t.screen, 25);
  FooterWatch watch(t);
  t.disk.HoldLockElsewhere(5);
  AppendFormat(t.m, MakeFormat("b"));
  EXPECT_NE(watch.seen.find("Waiting: another program is using KALVOR2.DAT"), std::string::npos)
      << watch.seen;
  EXPECT_EQ(RowText(t.screen, 25), footer);  // put back once the lock is taken
  EXPECT_EQ(t.disk.ReadAll(kFormatFileName), FileOf({"a", "b"}));
  EXPECT_EQ(t.m.AbortFlag, AbortState::kNone);
  EXPECT_NEAR(t.clock.slept, 0.5, 1e-9);
}

// Each operation that reads or changes the file, with the lock held by
// another program for longer than the wait: the in-use dialog of the
// formats set, Esc leaves the file as it was; a key tries again.
TEST_F(DataFileLock, AWaitThatRunsOutAsksToRetryOrGiveUp) {
  const std::string before = FileOf({"b", "a", "c"});
  struct Case {
    const char* name;
    std::function<void(Machine&)> run;
    std::string after;  // once the lock is free
  };
  RewriteRule deleteA;
  deleteA.kind = RewriteRule::Kind::kDelete;
  deleteA.name = "a";
  const Case cases[] = {
      {"append", [](Machine& m) { AppendFormat(m, MakeFormat("d")); }, before + FileOf({"d"})},
      {"rewrite", [&](Machine& m) { RewriteFormatFile(m, deleteA); }, FileOf({"b", "c"})},
      {"sort", [](Machine& m) { SortFormatFile(m, SortKey::kName); }, FileOf({"a", "b", "c"})},
      {"find", [](Machine& m) { FindFormat(m, "a"); }, before},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestMachine esc;
    esc.disk.WriteAll(kFormatFileName, before);
    esc.disk.HoldLockElsewhere(1000);
    std::string dialog;
    esc.keyboard.onKey = [&] { dialog = TextAt(esc.screen, 18, 7, 30); };
    esc.keyboard.Press(key::kEsc);
    c.run(esc.m);
    EXPECT_EQ(dialog, "File in use by another program");
    EXPECT_EQ(esc.m.AbortFlag, AbortState::kAbandoned);
    EXPECT_GE(esc.clock.slept, 10.0);
    EXPECT_EQ(esc.disk.ReadAll(kFormatFileName), before);
    EXPECT_TRUE(esc.keyboard.Empty());

    TestMachine retry;
    retry.disk.WriteAll(kFormatFileName, before);
    retry.disk.HoldLockElsewhere(110);  // free again during the second wait
    retry.keyboard.Press("x");
    c.run(retry.m);
    EXPECT_EQ(retry.m.AbortFlag, AbortState::kNone);
    EXPECT_EQ(retry.disk.ReadAll(kFormatFileName), c.after);
    EXPECT_TRUE(retry.keyboard.Empty());
  }
}

TEST_F(DataFileLock, AFileSystemWithoutLocksIsToldOnceAndTheWorkGoesOn) {
  TestMachine t;
  t.disk.RefuseLocks();
  FooterWatch watch(t);
  AppendFormat(t.m, MakeFormat("a"));
  AppendFormat(t.m, MakeFormat("b"));
  EXPECT_NE(watch.seen.find("No file locks here"), std::string::npos) << watch.seen;
  EXPECT_DOUBLE_EQ(t.clock.slept, 2.0);  // one pause to read it, not two
  EXPECT_EQ(t.disk.ReadAll(kFormatFileName), FileOf({"a", "b"}));
}

// The save decided before the key wait whether the name exists; another
// program changes that in between.
TEST_F(DataFileLock, TheSaveChecksTheNameAgainUnderTheLock) {
  WorksheetFormat format = MakeFormat("", "Subtraction", 3, 10, {0, 1, 1, 1, 1});
  WorksheetFormat named = format;
  named.name = "abc";

  // Overwrite asked, then the other program deletes "abc": the format is
  // saved as a new record, not lost.
  TestMachine gone;
  gone.disk.WriteAll(kFormatFileName, FileOf({"first", "abc"}));
  gone.keyboard.Type("abc\ry\ry\r");
  int keys = 0;
  gone.keyboard.onKey = [&] {
    if (++keys == 7) gone.disk.WriteAll(kFormatFileName, FileOf({"first"}));
  };
  SaveFormat(gone.m, format);
  EXPECT_EQ(gone.disk.ReadAll(kFormatFileName), FileOf({"first"}) + Line(named));

  // Found free, but saved by another program before the append: nothing is
  // appended, and the program asks about overwriting instead.
  TestMachine taken;
  taken.disk.WriteAll(kFormatFileName, FileOf({"first", "abc"}));
  EXPECT_FALSE(AppendNewFormat(taken.m, named));
  EXPECT_EQ(taken.m.AbortFlag, AbortState::kNone);
  EXPECT_EQ(taken.disk.ReadAll(kFormatFileName), FileOf({"first", "abc"}));
}

// The list is read; before the action, another program changes the file.
// Enter on the second line (" alpha", shown trimmed), then the action.
TEST_F(DataFileLock, AnEntryOfAnEarlierListIsFoundAgainOrSaidToBeGone) {
  const std::string listed = FileOf({"WEEK 3", " alpha", "beta"});
  const std::string sorted = FileOf({" alpha", "WEEK 3", "beta"});
  const std::string renamedElsewhere = FileOf({"WEEK 3", "omega", "beta"});
  struct Case {
    const char* name;
    std::string otherProgram;             // the file after the other program's change
    std::vector<std::string> actionKeys;  // from the action menu on
    std::string after;                    // "" when the entry is gone: the file stays
  };
  const std::vector<std::string> del = {key::kDown, key::kDown, key::kEnter, "y", "y", "\r"};
  const std::vector<std::string> ren = {key::kDown, key::kEnter, "g", "a", "m", "\r", "y", "\r"};
  const std::vector<std::string> view = {key::kEnter};
  WorksheetFormat gamma = MakeFormat("gam");
  const Case cases[] = {
      {"delete after a sort", sorted, del, FileOf({"WEEK 3", "beta"})},
      {"rename after a sort", sorted, ren, Line(gamma) + FileOf({"WEEK 3", "beta"})},
      {"delete after a rename elsewhere", renamedElsewhere, del, ""},
      {"rename after a rename elsewhere", renamedElsewhere, ren, ""},
      {"view after a rename elsewhere", renamedElsewhere, view, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestMachine t;
    t.disk.WriteAll(kFormatFileName, listed);
    bool changed = false;
    t.keyboard.onKey = [&] {
      if (!changed) t.disk.WriteAll(kFormatFileName, c.otherProgram);
      changed = true;
    };
    t.keyboard.Press({key::kDown, key::kEnter});
    for (const std::string& k : c.actionKeys) t.keyboard.Press(k);
    EXPECT_THROW(RecallList(t.m), ScriptExhausted);
    if (c.after.empty()) {
      EXPECT_EQ(t.disk.ReadAll(kFormatFileName), c.otherProgram);
      EXPECT_NE(RowText(t.screen, 25).find("<alpha> was changed or deleted by another program"),
                std::string::npos)
          << RowText(t.screen, 25);
      // The list is shown anew, from the file as it is now.
      EXPECT_EQ(TextAt(t.screen, 6, 39, 5), "omega");
    } else {
      EXPECT_EQ(t.disk.ReadAll(kFormatFileName), c.after);
    }
    EXPECT_EQ(TextAt(t.screen, 15, 55, 8), " 1 of 1 ");
  }
}

// KALVOR2.DAT a link to a private file in a shared folder: every rewrite
// replaces the file it leads to and keeps the link, the mode and no scratch.
TEST_F(DataFileLock, ARewriteThroughALinkKeepsTheLinkAndTheMode) {
  TestMachine t;
  fs::create_directories(t.disk.Dir() / "shared");
  const fs::path real = t.disk.Dir() / "shared" / "formats.dat";
  std::ofstream(real, std::ios::binary) << FileOf({"b", "a", "c"});
  fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write);
  fs::create_symlink("shared/formats.dat", t.disk.Dir() / kFormatFileName);

  RewriteRule rule;
  rule.kind = RewriteRule::Kind::kDelete;
  rule.name = "c";
  RewriteFormatFile(t.m, rule);
  SortFormatFile(t.m, SortKey::kName);
  AppendFormat(t.m, MakeFormat("d"));

  EXPECT_TRUE(fs::is_symlink(t.disk.Dir() / kFormatFileName));
  EXPECT_EQ(ReadFileBytes(real), FileOf({"a", "b", "d"}));
  EXPECT_EQ(fs::status(real).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_FALSE(fs::exists(t.disk.Dir() / kScratchFileName));
  EXPECT_FALSE(fs::exists(t.disk.Dir() / "shared" / kScratchFileName));
  // The lock lies beside the file, where every link to it finds the same.
  EXPECT_TRUE(fs::exists(t.disk.Dir() / "shared" / ".formats.dat.lock"));
}

TEST_F(DataFileLock, AByteOrderMarkIsSkippedWhenReadAndKeptWhenRewritten) {
  const std::string mark = "\xEF\xBB\xBF";
  struct Case {
    const char* name;
    std::string before;
    std::function<void(Machine&)> run;
    std::string after;
  };
  RewriteRule deleteFirst;
  deleteFirst.kind = RewriteRule::Kind::kDelete;
  deleteFirst.name = "b";
  const Case cases[] = {
      {"delete the first record", mark + FileOf({"b", "a"}),
       [&](Machine& m) { RewriteFormatFile(m, deleteFirst); }, mark + FileOf({"a"})},
      {"delete the only record", mark + FileOf({"b"}),
       [&](Machine& m) { RewriteFormatFile(m, deleteFirst); }, mark},
      {"sort", mark + FileOf({"b", "a"}), [](Machine& m) { SortFormatFile(m, SortKey::kName); },
       mark + FileOf({"a", "b"})},
      {"append to the mark alone", mark, [](Machine& m) { AppendFormat(m, MakeFormat("a")); },
       mark + FileOf({"a"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestMachine t;
    t.disk.WriteAll(kFormatFileName, c.before);
    c.run(t.m);
    EXPECT_EQ(t.m.AbortFlag, AbortState::kNone);
    EXPECT_EQ(t.disk.ReadAll(kFormatFileName), c.after);
  }

  TestMachine read;
  read.disk.WriteAll(kFormatFileName, mark + FileOf({"first", "second"}));
  EXPECT_TRUE(FindFormat(read.m, "first"));
  std::int32_t count = 0;
  EXPECT_TRUE(CountFormatRecords(read.m, DialogSet::kFormats, count));
  EXPECT_EQ(count, 2);
  read.disk.WriteAll(kFormatFileName, mark);
  EXPECT_TRUE(CountFormatRecords(read.m, DialogSet::kFormats, count));
  EXPECT_EQ(count, 0);
}

// A pipe would hang the reading and /dev/zero would never end: both are
// refused in the dialog of the set, and Esc gives the step up.
TEST_F(DataFileLock, WhatIsNoRegularFileIsRefusedInADialog) {
  for (const NoRegularFile& c : NoRegularFiles()) {
    SCOPED_TRACE(c.name);
    TestMachine t;
    c.make(t.disk.PathOf(kFormatFileName));
    std::string dialog;
    t.keyboard.onKey = [&] { dialog = TextAt(t.screen, 18, 6, 32); };
    t.keyboard.Press(key::kEsc);
    std::int32_t count = 0;
    EXPECT_FALSE(CountFormatRecords(t.m, DialogSet::kFormats, count));
    EXPECT_EQ(dialog, "The data file is no regular file");
    EXPECT_EQ(t.m.AbortFlag, AbortState::kAbandoned);

    // Nor is it opened for appending (the save and the lists ensure the
    // file first).
    dialog.clear();
    t.keyboard.Press(key::kEsc);
    EnsureFormatFile(t.m);
    EXPECT_EQ(dialog, "The data file is no regular file");
    EXPECT_EQ(t.m.AbortFlag, AbortState::kAbandoned);
  }
}

}  // namespace
