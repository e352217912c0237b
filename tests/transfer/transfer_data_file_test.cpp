#include "transfer/transfer_data_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "screen/keys.h"
#include "testkit/test_machine.h"

namespace {

constexpr std::int16_t kLoad = 1;
constexpr std::int16_t kBackup = 2;

const std::string kTwoFormats =
    "\"WEEK 3\",\"Addition\",4,5,1,2,1,2,\"1\",\"9\",\"10\",\"99\",\"1\",\"9\",\"10\",\"99\"\r\n"
    "\"Quiz, Friday's\",\"Comparison\",3,10,2,2,1,1,\"10\",\"20\",\"11\",\"50\",\"2\",\"9\","
    "\" 5\",\"9\"\r\n";
const std::string kOldBackup =
    "\"OLD\",\"Division\",5,3,1,1,1,1,\"1\",\"9\",\"1\",\"9\",\"1\",\"9\",\"1\",\"9\"\r\n";

// A machine with a desktop to draw on and a drive A in a folder of its own.
struct Bench {
  Bench() {
    t.screen.SetColors(0, 7);
    t.screen.ClearScreen();
    t.disk.MakeDrive('A');
  }
  // Runs to the end: every scripted key used, the box gone, the flag clear,
  // no scratch copy left anywhere.
  void Run(std::int16_t mode) {
    TransferDataFile(t.m, mode);
    EXPECT_TRUE(t.keyboard.Empty());
    for (int row = 12; row <= 22; ++row) {
      EXPECT_EQ(TextAt(t.screen, row, 1, 76), std::string(76, ' ')) << row;
      EXPECT_TRUE(ColorsAre(t.screen, row, 1, 76, 0, 7)) << row;
    }
    EXPECT_EQ(TextAt(t.screen, 25, 39, 17), "<Enter> to select");
    EXPECT_EQ(t.m.AbortFlag, AbortState::kNone);
    EXPECT_FALSE(t.disk.Exists("KALVOR2.TMP"));
    EXPECT_FALSE(t.disk.Exists("A:KALVOR2.TMP"));
  }
  // Runs until the script ends, with a question, message or dialog up.
  void RunUntilScriptEnds(std::int16_t mode) {
    EXPECT_THROW(TransferDataFile(t.m, mode), ScriptExhausted);
  }
  // The text at row 13 from the column, with its colours.
  bool MessageIs(int column, const std::string& text, int foreground, int background) {
    const int length = static_cast<int>(text.size());
    return TextAt(t.screen, 13, column, length) == text &&
           ColorsAre(t.screen, 13, column, length, foreground, background);
  }
  TestMachine t;
};

TEST(TransferDataFile, AsksForTheDriveInItsBox) {
  struct Case {
    std::int16_t mode;
    const char* question;
  };
  const Case cases[] = {{kLoad, "Load data file from which drive ?"},
                        {kBackup, "Backup data file to which drive ?"}};
  for (const Case& c : cases) {
    Bench b;
    b.RunUntilScriptEnds(c.mode);
    EXPECT_EQ(TextAt(b.t.screen, 12, 15, 50), "\xDA" + std::string(48, '\xC4') + "\xBF");
    EXPECT_EQ(TextAt(b.t.screen, 14, 64, 1), "\xD9");
    EXPECT_TRUE(b.MessageIs(23, c.question, 0, 3));
    EXPECT_EQ(RowText(b.t.screen, 25),
              std::string(33, ' ') + "<Esc> to exit " + std::string(33, ' '));
    EXPECT_TRUE(ColorsAre(b.t.screen, 25, 1, 80, 3, 1));
  }
}

TEST(TransferDataFile, OnlyEscAndTheDrivesAThroughHAnswer) {
  Bench b;
  // Letters after H, digits and extended keys (Up is a zero and "H") choose nothing.
  b.t.keyboard.Press({"i", "Z", "1", key::kUp, key::kHome, key::kEsc});
  b.Run(kLoad);
  EXPECT_EQ(b.t.disk.calls[DiskOp::kOpen], 0);
}

TEST(TransferDataFile, LoadsIntoTheCurrentDirectory) {
  Bench b;
  b.t.disk.WriteAll("A:KALVOR2.DAT", kTwoFormats);
  b.t.keyboard.Press({"a", "y"});  // lower case works
  b.Run(kLoad);
  EXPECT_EQ(b.t.disk.ReadAll("KALVOR2.DAT"), kTwoFormats);
}

TEST(TransferDataFile, BacksUpToADriveWithoutAnOverwriteQuestion) {
  Bench b;
  b.t.disk.WriteAll("KALVOR2.DAT", kTwoFormats);
  b.t.keyboard.Press("A");
  b.RunUntilScriptEnds(kBackup);
  EXPECT_TRUE(b.MessageIs(17, " KALVOR2.DAT will be copied to drive A: Y/N", 0, 3));
  EXPECT_EQ(RowText(b.t.screen, 25), std::string(80, ' '));

  b.t.keyboard.Press({"A", "x", "Y"});
  b.Run(kBackup);
  EXPECT_EQ(b.t.disk.ReadAll("A:KALVOR2.DAT"), kTwoFormats);
}

TEST(TransferDataFile, AsksBeforeOverwriting) {
  struct Case {
    std::int16_t mode;
    const char* existing;
    const char* source;
    int column;
    const char* question;
  };
  const Case cases[] = {
      {kLoad, "KALVOR2.DAT", "A:KALVOR2.DAT", 18, " KALVOR2.DAT already exists - Overwrite Y/N "},
      {kBackup, "A:KALVOR2.DAT", "KALVOR2.DAT", 17,
       " KALVOR2.DAT exists on drive A: Overwrite Y/N "},
  };
  for (const Case& c : cases) {
    for (const char* answer : {"N", "y"}) {
      Bench b;
      b.t.disk.WriteAll(c.existing, kOldBackup);
      b.t.disk.WriteAll(c.source, kTwoFormats);
      b.t.keyboard.Press({"A", "Y"});
      b.RunUntilScriptEnds(c.mode);
      EXPECT_TRUE(b.MessageIs(c.column, c.question, 7, 4)) << Dump(b.t.screen);

      b.t.keyboard.Press({"A", "Y", answer});
      b.Run(c.mode);
      EXPECT_EQ(b.t.disk.ReadAll(c.existing), answer[0] == 'N' ? kOldBackup : kTwoFormats)
          << c.question << answer;
      EXPECT_EQ(b.t.disk.ReadAll(c.source), kTwoFormats);
    }
  }
}

TEST(TransferDataFile, NoFileAndNoFormatsAreReportedUntilEsc) {
  struct Case {
    std::int16_t mode;
    const char* sourceBytes;  // nullptr: no source file
    int column;
    const char* message;
  };
  const Case cases[] = {
      {kLoad, nullptr, 23, " File KALVOR2.DAT not found on A "},
      {kBackup, nullptr, 17, " File KALVOR2.DAT not found on current drive "},
      {kLoad, "", 28, " No Saved Formats on A "},
      {kBackup, "", 23, " No Saved Formats on current drive "},
  };
  for (const Case& c : cases) {
    Bench b;
    const std::string source = c.mode == kLoad ? "A:KALVOR2.DAT" : "KALVOR2.DAT";
    const std::string destination = c.mode == kLoad ? "KALVOR2.DAT" : "A:KALVOR2.DAT";
    if (c.sourceBytes != nullptr) b.t.disk.WriteAll(source, c.sourceBytes);
    b.t.keyboard.Press({"a", "y", key::kEnter, "x"});  // only Esc ends the message
    b.RunUntilScriptEnds(c.mode);
    EXPECT_TRUE(b.MessageIs(c.column, c.message, 7, 4)) << c.message;
    EXPECT_EQ(TextAt(b.t.screen, 25, 34, 13), "<Esc> to exit");

    b.t.keyboard.Press({"a", key::kEsc});
    b.Run(c.mode);
    EXPECT_FALSE(b.t.disk.Exists(destination)) << c.message;
    EXPECT_EQ(b.t.disk.Exists(source), c.sourceBytes != nullptr);
  }
}

TEST(TransferDataFile, TheDriveOfTheCurrentDirectoryIsTheFileItself) {
  for (std::int16_t mode : {kLoad, kBackup}) {
    Bench b;
    b.t.disk.WriteAll("KALVOR2.DAT", kTwoFormats);
    // The overwrite question comes first; the dialog then waits for Esc alone.
    b.t.keyboard.Press({"C", "Y", "Y", "x", key::kEnter});
    b.RunUntilScriptEnds(mode);
    EXPECT_EQ(TextAt(b.t.screen, 18, 7, 30), "You are trying to write a file");
    EXPECT_EQ(TextAt(b.t.screen, 19, 7, 30), "to itself. Load or backup must");
    EXPECT_EQ(TextAt(b.t.screen, 20, 7, 28), "be between different drives.");

    b.t.keyboard.Press({"c", "Y", "Y", key::kEsc});
    b.Run(mode);
    EXPECT_EQ(b.t.disk.ReadAll("KALVOR2.DAT"), kTwoFormats);
  }
}

TEST(TransferDataFile, ADriveWithoutAPlaceAnswersAsADriveWithoutADisk) {
  Bench b;
  std::filesystem::remove_all(b.t.disk.MakeDrive('D'));  // a medium not mounted
  b.t.disk.WriteAll("KALVOR2.DAT", kTwoFormats);
  struct Case {
    std::int16_t mode;
    std::vector<std::string> keys;
  };
  const Case cases[] = {
      {kLoad, {"B"}},         // no place behind B
      {kLoad, {"D"}},         // a place that is not there
      {kBackup, {"B", "Y"}},  // the source is fine, the destination is not
  };
  for (const Case& c : cases) {
    for (const auto& k : c.keys) b.t.keyboard.Press(k);
    b.RunUntilScriptEnds(c.mode);
    EXPECT_EQ(TextAt(b.t.screen, 18, 6, 33), "The disk-drive door is open or no");
    EXPECT_EQ(TextAt(b.t.screen, 19, 6, 33), "disk is in drive. Correct problem");

    for (const auto& k : c.keys) b.t.keyboard.Press(k);
    b.t.keyboard.Press(key::kEsc);
    b.Run(c.mode);
  }
  EXPECT_EQ(b.t.disk.ReadAll("KALVOR2.DAT"), kTwoFormats);
}

TEST(TransferDataFile, ARetriedStepCompletesTheCopy) {
  Bench b;
  b.t.disk.WriteAll("KALVOR2.DAT", kTwoFormats);
  b.t.disk.FailOn(DiskOp::kWrite, 61, 1, 1);  // the second record: disk full, once
  b.t.keyboard.Press({"A", "Y", "x"});
  b.Run(kBackup);
  EXPECT_EQ(b.t.disk.ReadAll("A:KALVOR2.DAT"), kTwoFormats);
}

// Every guarded step of a backup over an existing backup, given up in its
// dialog: the old backup stays exactly as it was.
TEST(TransferDataFile, AnAbandonedCopyLeavesTheDestinationAsItWas) {
  struct Case {
    const char* step;
    DiskOp op;
    int skip;  // calls of op that go through before the one that fails
    std::vector<std::string> keys;
  };
  const std::vector<std::string> beforeQuestion = {"A", key::kEsc};
  const std::vector<std::string> beforeOverwrite = {"A", "Y", key::kEsc};
  const std::vector<std::string> afterOverwrite = {"A", "Y", "Y", key::kEsc};
  const Case cases[] = {
      {"open the source", DiskOp::kOpen, 0, beforeQuestion},
      {"count the records", DiskOp::kReadLine, 1, beforeQuestion},
      {"close after counting", DiskOp::kClose, 0, beforeQuestion},
      {"look for the destination", DiskOp::kOpen, 1, beforeOverwrite},
      {"close the destination", DiskOp::kClose, 1, beforeOverwrite},
      {"open the source again", DiskOp::kOpen, 2, afterOverwrite},
      {"open the destination", DiskOp::kOpen, 3, afterOverwrite},
      {"open the copy", DiskOp::kOpen, 4, afterOverwrite},
      {"read the first record", DiskOp::kReadLine, 2, afterOverwrite},
      {"read the second record", DiskOp::kReadLine, 3, afterOverwrite},
      {"write the first record", DiskOp::kWrite, 0, afterOverwrite},
      {"write the second record", DiskOp::kWrite, 1, afterOverwrite},
      {"close the source", DiskOp::kClose, 2, afterOverwrite},
      {"flush the copy", DiskOp::kSync, 0, afterOverwrite},
      {"close the copy", DiskOp::kClose, 3, afterOverwrite},
      {"put the copy in place", DiskOp::kRename, 0, afterOverwrite},
  };
  for (const Case& c : cases) {
    Bench b;
    b.t.disk.WriteAll("KALVOR2.DAT", kTwoFormats);
    b.t.disk.WriteAll("A:KALVOR2.DAT", kOldBackup);
    b.t.disk.FailOn(c.op, 71, 1, c.skip);
    for (const auto& k : c.keys) b.t.keyboard.Press(k);
    b.Run(kBackup);  // all keys used: the dialog came where expected and took the Esc
    EXPECT_EQ(b.t.disk.ReadAll("A:KALVOR2.DAT"), kOldBackup) << c.step;
    EXPECT_EQ(b.t.disk.ReadAll("KALVOR2.DAT"), kTwoFormats) << c.step;
  }
}

TEST(TransferDataFile, AnAbandonedLoadKeepsTheLocalFile) {
  Bench b;
  b.t.disk.WriteAll("A:KALVOR2.DAT", kTwoFormats);
  b.t.disk.WriteAll("KALVOR2.DAT", kOldBackup);
  b.t.disk.FailOn(DiskOp::kWrite, 61, 1, 1);
  b.t.keyboard.Press({"A", "Y", "Y", key::kEsc});
  b.Run(kLoad);
  EXPECT_EQ(b.t.disk.ReadAll("KALVOR2.DAT"), kOldBackup);
}

TEST(TransferDataFile, CopiesAnyLinesWithoutChangingThem) {
  Bench b;
  // Lines no format ever had, from another drive: copied line for line.
  const std::string odd = std::string("junk\r\n\r\n\"unclosed,1\r\n") + '\0' + "\xFF,\x1b[2J";
  b.t.disk.WriteAll("A:KALVOR2.DAT", odd);
  b.t.keyboard.Press({"A", "Y"});
  b.Run(kLoad);
  EXPECT_EQ(b.t.disk.ReadAll("KALVOR2.DAT"), odd + "\r\n");  // the last line gets its line end
}

}  // namespace

namespace {

// A disk that fills up in the middle of a record's write, on the drive
// written to: repeated, the copy holds every record once; given up, the
// destination stays as it was. Either way no scratch copy is left.
TEST(TransferDataFile, AWriteCutShortByAFullDiskIsTakenBack) {
  for (std::int16_t mode : {kLoad, kBackup}) {
    for (int write = 0; write < 2; ++write) {
      for (bool retry : {true, false}) {
        Bench b;
        const std::string from = mode == kLoad ? "A:KALVOR2.DAT" : "KALVOR2.DAT";
        const std::string to = mode == kLoad ? "KALVOR2.DAT" : "A:KALVOR2.DAT";
        b.t.disk.WriteAll(from, kTwoFormats);
        b.t.disk.WriteAll(to, kOldBackup);
        b.t.disk.FailWritePartWay(10, 1, write);
        b.t.keyboard.Press({"A", "Y", "Y", retry ? "x" : key::kEsc});
        b.Run(mode);
        EXPECT_EQ(b.t.disk.ReadAll(to), retry ? kTwoFormats : kOldBackup)
            << (mode == kLoad ? "load" : "backup") << ", write " << write
            << (retry ? ", repeated" : ", given up");
        EXPECT_EQ(b.t.disk.ReadAll(from), kTwoFormats);
      }
    }
  }
}

// A link named KALVOR2.TMP where the copy is made, to a file elsewhere: the
// copy is a new file of its own and the file behind the link is untouched.
TEST(TransferDataFile, ALinkNamedAsTheCopyIsNeverWrittenThrough) {
  for (std::int16_t mode : {kLoad, kBackup}) {
    Bench b;
    const std::string from = mode == kLoad ? "A:KALVOR2.DAT" : "KALVOR2.DAT";
    const std::string to = mode == kLoad ? "KALVOR2.DAT" : "A:KALVOR2.DAT";
    const std::string scratch = mode == kLoad ? "KALVOR2.TMP" : "A:KALVOR2.TMP";
    b.t.disk.WriteAll(from, kTwoFormats);
    b.t.disk.WriteAll("elsewhere.txt", "keep me\n");
    std::filesystem::create_symlink(b.t.disk.PathOf("elsewhere.txt"), b.t.disk.PathOf(scratch));
    b.t.keyboard.Press({"A", "Y"});
    b.Run(mode);
    EXPECT_EQ(b.t.disk.ReadAll("elsewhere.txt"), "keep me\n");
    EXPECT_TRUE(
        std::filesystem::is_regular_file(std::filesystem::symlink_status(b.t.disk.PathOf(to))));
    EXPECT_EQ(b.t.disk.ReadAll(to), kTwoFormats);
  }
}

}  // namespace
