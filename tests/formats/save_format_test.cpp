/*
 * Exercises the save dialog, which asks for a name, confirms it and writes the current format to
 * the format file. Each test queues typed text or keys on a TestMachine and calls SaveFormat.
 * Running out of keys throws ScriptExhausted, so the screen can be checked mid-dialog, while a
 * finished dialog returns. Saved() builds the exact record line expected for a name, so file
 * checks compare whole contents. FailOn injects disk failures to check that an abandoned save
 * leaves the file and the abort flag as they were.
 */
#include "formats/save_format.h"

#include <gtest/gtest.h>

#include "format_test_util.h"
#include "screen/keys.h"
#include "testkit/test_machine.h"

namespace {

class SaveDialog : public ::testing::Test {
 protected:
  TestMachine t;
  // A nameless format; each save stores it under the typed name.
  WorksheetFormat format = MakeFormat("", "Subtraction", 3, 10, {0, 1, 1, 1, 1});
  std::string Read() { return t.disk.ReadAll(kFormatFileName); }
  std::string Saved(const std::string& name) {
    WorksheetFormat named = format;
    named.name = name;
    return Line(named);
  }
  // Runs the dialog until its script is used up, to look at the screen there.
  void RunUntilKeysEnd() { EXPECT_THROW(SaveFormat(t.m, format), ScriptExhausted); }
};

TEST_F(SaveDialog, ShowsTheNameField) {
  // With no keys the field is drawn: brackets at columns 30 and 51 around a 20-column entry area,
  // with the cursor shown at its start.
  RunUntilKeysEnd();
  EXPECT_EQ(TextAt(t.screen, 22, 22, 35), "  Input Name (max of 20 characters)");
  EXPECT_TRUE(ColorsAre(t.screen, 22, 22, 35, 0, 7));
  EXPECT_EQ(TextAt(t.screen, 23, 30, 1), "<");
  EXPECT_TRUE(ColorsAre(t.screen, 23, 30, 1, 1, 3));
  EXPECT_EQ(TextAt(t.screen, 23, 31, 20), std::string(20, ' '));
  EXPECT_TRUE(ColorsAre(t.screen, 23, 31, 20, 0, 1));
  EXPECT_EQ(TextAt(t.screen, 23, 51, 1), ">");
  EXPECT_TRUE(ColorsAre(t.screen, 23, 51, 1, 1, 3));
  EXPECT_TRUE(ColorsAre(t.screen, 25, 1, 80, 0, 1));
  EXPECT_EQ(RowText(t.screen, 25), std::string(80, ' '));
  EXPECT_TRUE(t.screen.CursorVisible());
  EXPECT_EQ(t.screen.CursorRow(), 23);
  EXPECT_EQ(t.screen.CursorColumn(), 31);
  EXPECT_EQ(t.screen.CursorStart(), 0);
  EXPECT_EQ(t.screen.CursorStop(), 7);
}

TEST_F(SaveDialog, TypedNameShowsInTheFieldAndTheConfirmation) {
  t.keyboard.Type("week 3");
  RunUntilKeysEnd();
  EXPECT_EQ(TextAt(t.screen, 23, 31, 6), "week 3");
  EXPECT_TRUE(ColorsAre(t.screen, 23, 31, 6, 7, 4));
  EXPECT_EQ(t.screen.CursorColumn(), 37);

  TestMachine again;
  // After Enter the question replaces the field on row 23, and row 22 is cleared.
  again.keyboard.Type("week 3\r");
  EXPECT_THROW(SaveFormat(again.m, format), ScriptExhausted);
  // Column 40 - (6 + 27) / 2 = 24.
  EXPECT_EQ(TextAt(again.screen, 23, 24, 35), "Format name will be <week 3> Y/N ? ");
  EXPECT_TRUE(ColorsAre(again.screen, 23, 24, 33, 0, 7));
  EXPECT_EQ(RowText(again.screen, 22), std::string(80, ' '));
}

TEST_F(SaveDialog, NameEntryRules) {
  struct Case {
    std::vector<std::string> keys;
    std::string stored;
  };
  // Names keep inner blanks and punctuation but lose outer blanks.
  const Case cases[] = {
      {{"week 3\r"}, "week 3"},
      {{"it's, (ok)!\r"}, "it's, (ok)!"},
      {{"  pad  \r"}, "pad"},
      {{"ABCDEFGHIJKLMNOPQRST"}, "ABCDEFGHIJKLMNOPQRST"},  // the 20th key ends the entry
      {{"abcdefghijklmnopqrs\r"}, "abcdefghijklmnopqrs"},
      {{"ab\b", "cd\r"}, "cd"},    // Backspace restarts with an empty field
      {{"ab~", "cd\r"}, "cd"},     // so does a key outside the name set
      {{"ab\x1b", "cd\r"}, "cd"},  // and Esc
      {{"   \r", "x\r"}, "x"},     // blanks only: the entry starts again
      {{"\r", "y\r"}, "y"},        // an empty name too
      // An arrow's zero character restarts the entry; its scan code then
      // arrives as a key of its own (Right is "M").
      {{"ab", key::kRight, "\r"}, "M"},
  };
  for (const auto& c : cases) {
    TestMachine run;
    for (const auto& keys : c.keys) {
      // Two-character keys that start with a zero byte are extended keys and go through Press;
      // everything else goes through Type.
      if (keys.size() == 2 && keys[0] == '\0') {
        run.keyboard.Press(keys);
      } else {
        run.keyboard.Type(keys);
      }
    }
    run.keyboard.Type("y\r");
    SaveFormat(run.m, format);
    EXPECT_EQ(run.disk.ReadAll(kFormatFileName), Saved(c.stored)) << c.stored;
    // The dialog must consume every queued key, so none spill into a later step.
    EXPECT_TRUE(run.keyboard.Empty()) << c.stored;
  }
}

// Answers are typed lines: "yes" and an empty line are not accepted, and "n" cancels without
// creating the file and hides the cursor.
TEST_F(SaveDialog, ConfirmationTakesATypedLine) {
  t.keyboard.Type("week 3\r");
  t.keyboard.Type("yes\r");
  t.keyboard.Type("\r");
  t.keyboard.Type("n\r");
  SaveFormat(t.m, format);
  EXPECT_FALSE(t.disk.Exists(kFormatFileName));
  EXPECT_EQ(RowText(t.screen, 23), std::string(80, ' '));
  EXPECT_FALSE(t.screen.CursorVisible());

  TestMachine yes;
  // " Y " is accepted after "maybe" is refused, so blanks and case do not matter for the answer.
  yes.keyboard.Type("week 3\rmaybe\r Y \r");
  SaveFormat(yes.m, format);
  EXPECT_EQ(yes.disk.ReadAll(kFormatFileName), Saved("week 3"));
  EXPECT_EQ(TextAt(yes.screen, 22, 30, 50), std::string(50, ' '));
  EXPECT_EQ(TextAt(yes.screen, 23, 30, 50), std::string(50, ' '));
  EXPECT_EQ(yes.m.AbortFlag, AbortState::kNone);
}

// An existing name first shows a warning and a second question; y overwrites the record in place,
// keeping "first" before it and "last" after it.
TEST_F(SaveDialog, ExistingNameAsksBeforeOverwritingInPlace) {
  const std::string before = FileOf({"first", "abc", "last"});
  t.disk.WriteAll(kFormatFileName, before);
  t.keyboard.Type("abc\ry\r");
  RunUntilKeysEnd();
  // Column 40 - (3 + 21) / 2 = 28.
  EXPECT_EQ(TextAt(t.screen, 22, 28, 25), "Name <abc> already exists");
  EXPECT_EQ(TextAt(t.screen, 23, 27, 29), "It will be overwritten Y/N ? ");

  TestMachine no;
  no.disk.WriteAll(kFormatFileName, before);
  no.keyboard.Type("abc\ry\rn\r");
  SaveFormat(no.m, format);
  EXPECT_EQ(no.disk.ReadAll(kFormatFileName), before);

  TestMachine yes;
  yes.disk.WriteAll(kFormatFileName, before);
  yes.keyboard.Type("abc\ry\rx\ry\r");
  SaveFormat(yes.m, format);
  EXPECT_EQ(yes.disk.ReadAll(kFormatFileName), FileOf({"first"}) + Saved("abc") + FileOf({"last"}));
  EXPECT_EQ(RowText(yes.screen, 22), std::string(80, ' '));
  EXPECT_EQ(RowText(yes.screen, 23), std::string(80, ' '));
}

// Name matching is case-sensitive, so ABC is appended next to abc.
TEST_F(SaveDialog, NameDifferingInCaseIsANewRecord) {
  t.disk.WriteAll(kFormatFileName, FileOf({"abc"}));
  t.keyboard.Type("ABC\ry\r");
  SaveFormat(t.m, format);
  EXPECT_EQ(Read(), FileOf({"abc"}) + Saved("ABC"));
}

TEST_F(SaveDialog, AbandonedStepsLeaveTheFileWholeAndTheScreenClean) {
  const std::string before = FileOf({"abc"});
  struct Case {
    DiskOp op;
    int skip;
    std::string name;
  };
  // Each case fails the first call of one operation, and Esc then abandons the dialog; the file
  // must be unchanged, with no abort pending and no keys left unread.
  const Case cases[] = {
      {DiskOp::kOpen, 0, "new"},      // the existence check
      {DiskOp::kReadLine, 0, "new"},  // the search
      {DiskOp::kWrite, 0, "new"},     // the append
      {DiskOp::kWrite, 0, "abc"},     // the overwrite's copy
      {DiskOp::kRename, 0, "abc"},    // the overwrite's last step
  };
  for (const auto& c : cases) {
    TestMachine run;
    run.disk.WriteAll(kFormatFileName, before);
    run.disk.FailOn(c.op, failure_code::kPermissionDenied, 1, c.skip);
    run.keyboard.Type(c.name + "\ry\r");
    if (c.name == "abc") run.keyboard.Type("y\r");
    run.keyboard.Press(key::kEsc);
    SaveFormat(run.m, format);
    EXPECT_EQ(run.disk.ReadAll(kFormatFileName), before) << static_cast<int>(c.op);
    EXPECT_EQ(run.m.AbortFlag, AbortState::kNone);
    EXPECT_TRUE(run.keyboard.Empty());
  }
}

}  // namespace
