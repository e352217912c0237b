/*
 * Drives the recall menu and the saved-format list on a scripted TestMachine and checks the screen
 * cells, colours and file contents they leave behind. Each test writes the format file to the
 * machine's disk, queues keys and then calls RecallMenu or RecallList. A call that needs more keys
 * than were queued throws ScriptExhausted, so the screen can be inspected at that moment. A call
 * that finishes on its own simply returns. Separate TestMachine instances give each scenario a
 * fresh screen, keyboard and disk, and FailOn injects disk failures to check that abandoned rename
 * and delete steps leave the file as it was.
 */
#include "formats/recall.h"

#include <gtest/gtest.h>

#include "format_test_util.h"
#include "formats/format_screens.h"
#include "screen/keys.h"
#include "testkit/test_machine.h"

namespace {

// Builds F101, F102 and so on, so Names(15) gives F101 to F115; the +100 keeps every name four
// characters wide for the counts used here, which the fixed-width TextAt checks rely on.
std::vector<std::string> Names(int count) {
  std::vector<std::string> names;
  for (int i = 1; i <= count; ++i) names.push_back("F" + std::to_string(100 + i));
  return names;
}

// Returns count copies of byte c, so frame cells can be compared by their byte value.
std::string Box(int count, unsigned char c) {
  return std::string(static_cast<std::size_t>(count), static_cast<char>(c));
}

// Shared fixture: a fresh machine, a menu table holding two entries, and the flag RecallMenu
// writes back.
class Recall : public ::testing::Test {
 protected:
  TestMachine t;
  MenuItems items{};
  // Starts at 7 so a test can see RecallMenu overwrite it; the leaving cases expect 0 or 1.
  std::int16_t moveRight = 7;
  // Only these two slots are filled, and they are the entries the Formats menu draws on rows 5 and
  // 6.
  void SetUp() override {
    items[1][8] = "View List";
    items[1][9] = "Print List";
  }
  std::string Read() { return t.disk.ReadAll(kFormatFileName); }
  void Keys(std::initializer_list<std::string> keys) { t.keyboard.Press(keys); }
  // For tests that only look at the screen: the list must still be waiting for a key when the
  // script ends.
  void RunList() { EXPECT_THROW(RecallList(t.m), ScriptExhausted); }
};

TEST_F(Recall, MenuShowsItsItemsAndLeaves) {
  // With no keys queued the menu draws and then blocks; the current item is in 7,4, while the
  // other shows its first letter in 4,3 and the rest in 0,3.
  EXPECT_THROW(RecallMenu(t.m, items, moveRight), ScriptExhausted);
  EXPECT_EQ(TextAt(t.screen, 4, 24, 7), "Formats");
  EXPECT_EQ(TextAt(t.screen, 5, 23, 9), "View List");
  EXPECT_TRUE(ColorsAre(t.screen, 5, 23, 9, 7, 4));
  EXPECT_EQ(TextAt(t.screen, 6, 23, 10), "Print List");
  EXPECT_TRUE(ColorsAre(t.screen, 6, 23, 1, 4, 3));
  EXPECT_TRUE(ColorsAre(t.screen, 6, 24, 9, 0, 3));

  // A single Down moves the highlight from row 5 to row 6 and swaps the two colour patterns.
  TestMachine down;
  down.keyboard.Press({key::kDown});
  EXPECT_THROW(RecallMenu(down.m, items, moveRight), ScriptExhausted);
  EXPECT_TRUE(ColorsAre(down.screen, 6, 23, 10, 7, 4));
  EXPECT_TRUE(ColorsAre(down.screen, 5, 23, 1, 4, 3));

  struct Case {
    std::string key;
    std::int16_t flag;
  };
  // Esc and Up return with the flag at 0 and Right returns with 1; the "x" and PgUp queued first
  // must not end the menu, and on return the menu rows are blanked in 0,7.
  for (const Case& c : {Case{key::kEsc, 0}, Case{key::kUp, 0}, Case{key::kRight, 1}}) {
    TestMachine leave;
    leave.keyboard.Press({"x", key::kPgUp, c.key});
    // Reset on each pass so a value left by an earlier case cannot satisfy the check.
    moveRight = 7;
    RecallMenu(leave.m, items, moveRight);
    EXPECT_EQ(moveRight, c.flag);
    EXPECT_EQ(TextAt(leave.screen, 5, 21, 37), std::string(37, ' '));
    EXPECT_TRUE(ColorsAre(leave.screen, 4, 21, 37, 0, 7));
  }
}

TEST_F(Recall, EmptyFileShowsNoSavedFormatsUntilEsc) {
  Keys({"x", key::kEnter, key::kEsc, key::kEsc});
  RecallMenu(t.m, items, moveRight);  // Enter opens the list; Esc leaves both
  // No file existed before; opening the list creates it and leaves it empty.
  EXPECT_TRUE(t.disk.Exists(kFormatFileName));
  EXPECT_EQ(Read(), "");

  // A fresh machine shows the empty-list message and only the Esc hint, centred on row 25 with 33
  // blanks on each side.
  TestMachine look;
  look.keyboard.Press({"x", key::kEnter});
  EXPECT_THROW(RecallList(look.m), ScriptExhausted);
  EXPECT_EQ(TextAt(look.screen, 5, 39, 16), "No saved formats");
  EXPECT_TRUE(ColorsAre(look.screen, 5, 39, 16, 7, 4));
  EXPECT_EQ(RowText(look.screen, 25),
            std::string(33, ' ') + "<Esc> to exit " + std::string(33, ' '));
}

// Fifteen records make two pages of ten: page 1 shows F101 to F110 on rows 5 to 14, the counter
// reads " 1 of 2 " and <PgDn> is offered below the list.
TEST_F(Recall, ListShowsTenToAPage) {
  t.disk.WriteAll(kFormatFileName, FileOf(Names(15)));
  RunList();
  EXPECT_EQ(TextAt(t.screen, 4, 39, 6), "(Name)");
  EXPECT_EQ(TextAt(t.screen, 4, 57, 6), "(Type)");
  EXPECT_EQ(TextAt(t.screen, 15, 40, 6), "<PgDn>");
  EXPECT_EQ(TextAt(t.screen, 15, 55, 8), " 1 of 2 ");
  EXPECT_TRUE(ColorsAre(t.screen, 15, 55, 8, 1, 3));
  EXPECT_EQ(TextAt(t.screen, 5, 39, 20), "F101                ");
  EXPECT_TRUE(ColorsAre(t.screen, 5, 39, 20, 7, 4));
  // The second line shows its type letter at column 61, 22 columns right of where the name starts.
  EXPECT_EQ(TextAt(t.screen, 6, 39, 23), "F102" + std::string(18, ' ') + "A");
  EXPECT_TRUE(ColorsAre(t.screen, 6, 39, 4, 0, 3));
  EXPECT_EQ(TextAt(t.screen, 14, 39, 4), "F110");
  EXPECT_EQ(TextAt(t.screen, 25, 1, 30),
            std::string("   Arrow key <") + static_cast<char>(25) + "> to move   " + "   ");
  EXPECT_EQ(TextAt(t.screen, 25, 34, 17), "<Enter> to select");
  EXPECT_EQ(TextAt(t.screen, 25, 64, 13), "<Esc> to exit");
  EXPECT_TRUE(ColorsAre(t.screen, 25, 1, 80, 3, 1));
}

TEST_F(Recall, PagingAndTheSelectionWrap) {
  struct Case {
    int records;
    std::vector<std::string> keys;
    std::string counter;
    std::string firstLine;
    int barRow;
  };
  // Fields are record count, keys, expected counter, name on row 5 and highlight row. PgDn on a
  // single page stays on page 1, and a second PgDn on two pages wraps back to page 1. On page 2 of
  // 15 records, F111 to F115 fill rows 5 to 9: four Downs bring the bar to row 9, and a fifth
  // wraps it to row 5 rather than into the empty rows.
  const Case cases[] = {
      {10, {key::kPgDn}, " 1 of 1 ", "F101", 5},
      {20, {key::kPgDn}, " 2 of 2 ", "F111", 5},
      {20, {key::kPgDn, key::kPgDn}, " 1 of 2 ", "F101", 5},
      {15, {key::kPgDn}, " 2 of 2 ", "F111", 5},
      {15, {key::kPgDn, key::kDown, key::kDown, key::kDown, key::kDown}, " 2 of 2 ", "F111", 9},
      {15,
       {key::kPgDn, key::kDown, key::kDown, key::kDown, key::kDown, key::kDown},
       " 2 of 2 ",
       "F111",
       5},
      {10, {key::kDown, key::kUp, key::kPgUp, "x"}, " 1 of 1 ", "F101", 6},
  };
  for (const auto& c : cases) {
    TestMachine run;
    run.disk.WriteAll(kFormatFileName, FileOf(Names(c.records)));
    for (const auto& k : c.keys) run.keyboard.Press(k);
    EXPECT_THROW(RecallList(run.m), ScriptExhausted);
    EXPECT_EQ(TextAt(run.screen, 15, 55, 8), c.counter) << c.records;
    EXPECT_EQ(TextAt(run.screen, 5, 39, 4), c.firstLine) << c.records;
    EXPECT_TRUE(ColorsAre(run.screen, c.barRow, 39, 20, 7, 4)) << c.records << "\n"
                                                               << Dump(run.screen);
    // Every other row must be in the plain colours, so exactly one highlight is drawn.
    for (int row = 5; row <= 14; ++row) {
      if (row != c.barRow) {
        EXPECT_TRUE(ColorsAre(run.screen, row, 39, 20, 0, 3)) << row;
      }
    }
    // The short last page ends with F115 on row 9, and row 10 is blanked so no page-1 name is left
    // there.
    if (c.records == 15 && c.counter == " 2 of 2 ") {
      EXPECT_EQ(TextAt(run.screen, 9, 39, 4), "F115");
      EXPECT_EQ(TextAt(run.screen, 10, 39, 24), std::string(24, ' '));
    }
  }
}

TEST_F(Recall, NamelessAndMalformedRecordsAreShownSafely) {
  t.disk.WriteAll(kFormatFileName,
                  FileOf({"plain", "", "  blanks  "}) + Fixture("kalvor2_malformed.dat"));
  // Three PgDns from page 1 go 2, 1, 2, ending on page 2 of 2, which shows the fixture records
  // take the list past ten entries.
  Keys({key::kPgDn, key::kPgDn, key::kPgDn});
  RunList();
  EXPECT_EQ(TextAt(t.screen, 15, 55, 8), " 2 of 2 ");
  TestMachine first;
  // A second machine reads the same file to look at page 1.
  first.disk.WriteAll(kFormatFileName, t.disk.ReadAll(kFormatFileName));
  EXPECT_THROW(RecallList(first.m), ScriptExhausted);
  // An empty name is shown as "UnNamed", and outer blanks are dropped before display.
  EXPECT_EQ(TextAt(first.screen, 6, 39, 7), "UnNamed");
  EXPECT_EQ(TextAt(first.screen, 7, 39, 7), "blanks ");
  // A name of raw bytes lands in the grid cut to the width of the list.
  EXPECT_EQ(TextAt(first.screen, 14, 61, 1), "M");
}

TEST_F(Recall, ActionMenuLayout) {
  t.disk.WriteAll(kFormatFileName, FileOf(Names(3)));
  // Enter on the first record opens the action menu at column 69 with View current, drawn over the
  // right side of the list.
  Keys({key::kEnter});
  RunList();
  EXPECT_EQ(TextAt(t.screen, 5, 69, 6), "Format");
  EXPECT_EQ(TextAt(t.screen, 6, 69, 4), "View");
  EXPECT_TRUE(ColorsAre(t.screen, 6, 69, 4, 7, 4));
  EXPECT_EQ(TextAt(t.screen, 7, 69, 6), "Rename");
  EXPECT_EQ(TextAt(t.screen, 8, 69, 6), "Delete");
  // A separator carrying "List" on row 10 divides the record actions from Sort.
  EXPECT_EQ(TextAt(t.screen, 10, 67, 10),
            Box(1, 195) + Box(2, 196) + "List" + Box(2, 196) + Box(1, 180));
  EXPECT_TRUE(ColorsAre(t.screen, 10, 67, 10, 1, 3));
  EXPECT_EQ(TextAt(t.screen, 11, 70, 4), "Sort");
  EXPECT_TRUE(ColorsAre(t.screen, 11, 70, 4, 0, 3));
  // The page counter and "<PgDn>" give way to the border.
  EXPECT_EQ(TextAt(t.screen, 15, 40, 23), Box(23, 196));

  // Three Downs from View pass Rename and Delete and skip the separator, reaching Sort on row 11.
  TestMachine moved;
  moved.disk.WriteAll(kFormatFileName, FileOf(Names(3)));
  moved.keyboard.Press({key::kEnter, key::kDown, key::kDown, key::kDown});
  EXPECT_THROW(RecallList(moved.m), ScriptExhausted);
  EXPECT_TRUE(ColorsAre(moved.screen, 11, 70, 4, 7, 4));
  EXPECT_TRUE(ColorsAre(moved.screen, 6, 69, 4, 0, 3));
}

// Expected text of the sample problem in the view box: ranges on rows 15 and 17, and bars with the
// operator on row 16.
struct ViewCase {
  WorksheetFormat format;
  std::string numerators;     // from column 6
  std::string numerators2;    // from column 16
  std::string bars;           // from column 6
  std::string denominators;   // from column 6
  std::string denominators2;  // from column 16
};

// Changes only the lower bound of the first range, to show where an unusual minimum text is
// placed.
WorksheetFormat WithMin(WorksheetFormat format, const std::string& min) {
  format.ranges[1].min = min;
  return format;
}

TEST_F(Recall, ViewBoxLayouts) {
  const std::string division(1, static_cast<char>(246));
  // The operator is + for Addition, x for Multiplication, <> for Comparison, - for Subtraction and
  // a single byte for Division. Here one-digit ranges give "1 - 9" under a five-dash bar,
  // two-digit ranges give "10 - 99" under seven dashes, and a minimum of " 2" shifts its text one
  // column right.
  const ViewCase cases[] = {
      {MakeFormat("ones", "Addition", 4, 5, {0, 1, 1, 1, 1}), "  1 - 9", "    1 - 9",
       "  -----   +   -----", "  1 - 9", "    1 - 9"},
      {MakeFormat("twos", "Division", 3, 10, {0, 2, 2, 2, 2}), " 10 - 99", "   10 - 99",
       " -------  " + division + "  -------", " 10 - 99", "   10 - 99"},
      {MakeFormat("mixed", "Multiplication", 5, 3, {0, 1, 2, 1, 2}), "  1 - 9", "   10 - 99",
       "  -----   x  -------", "  1 - 9", "   10 - 99"},
      {MakeFormat("compare", "Comparison", 3, 3, {0, 1, 1, 1, 1}), "  1 - 9", "    1 - 9",
       "  -----   <>  -----", "  1 - 9", "    1 - 9"},
      {WithMin(MakeFormat("blank", "Subtraction", 3, 3, {0, 1, 1, 1, 1}), " 2"), "   2 - 9",
       "    1 - 9", "  -----   -   -----", "  1 - 9", "    1 - 9"},
  };
  for (const auto& c : cases) {
    TestMachine run;
    // The format sits second, behind "other", so Down, Enter, Enter selects it, opens the action
    // menu and chooses View.
    run.disk.WriteAll(kFormatFileName, FileOf({"other"}) + Line(c.format));
    run.keyboard.Press({key::kDown, key::kEnter, key::kEnter});
    EXPECT_THROW(RecallList(run.m), ScriptExhausted);
    const std::string& type = c.format.problemType;
    EXPECT_EQ(TextAt(run.screen, 9, 7, 20), type + std::string(20 - type.size(), ' '));
    EXPECT_EQ(TextAt(run.screen, 11, 7, 19),
              "Problems horiz:  " + std::to_string(c.format.acrossCount) + " ");
    // The count is followed by one blank, so the checked width grows to 20 when the vertical count
    // has two digits, as 10 does.
    EXPECT_EQ(TextAt(run.screen, 12, 7, c.format.downCount == 10 ? 20 : 19),
              "Problems vert:   " + std::to_string(c.format.downCount) + " ");
    auto at = [&](int row, int column, const std::string& text) {
      EXPECT_EQ(TextAt(run.screen, row, column, static_cast<int>(text.size())), text)
          << c.format.name << " row " << row;
      EXPECT_TRUE(ColorsAre(run.screen, row, column, static_cast<int>(text.size()), 0, 3));
    };
    at(15, 6, c.numerators);
    at(15, 16, c.numerators2);
    at(16, 6, c.bars);
    at(17, 6, c.denominators);
    at(17, 16, c.denominators2);
    EXPECT_EQ(TextAt(run.screen, 8, 5, 1), Box(1, 218));
    EXPECT_EQ(TextAt(run.screen, 8, 27, 1), Box(1, 191));
    EXPECT_EQ(TextAt(run.screen, 19, 5, 1), Box(1, 192));
    // Row 25 holds the F10 hint in 7,4 across columns 26 to 50, with 3,1 segments on either side.
    EXPECT_EQ(RowText(run.screen, 25), std::string(25, ' ') + " F10 to print worksheets " +
                                           std::string(13, ' ') + "<Esc> to exit" +
                                           std::string(4, ' '));
    EXPECT_TRUE(ColorsAre(run.screen, 25, 1, 25, 3, 1));
    EXPECT_TRUE(ColorsAre(run.screen, 25, 26, 25, 7, 4));
    EXPECT_TRUE(ColorsAre(run.screen, 25, 51, 30, 3, 1));
  }
}

TEST_F(Recall, ViewEscGivesTheAreaBackAndKeepsTheMenu) {
  t.disk.WriteAll(kFormatFileName, FileOf({"one"}));
  Keys({key::kEnter, key::kEnter, "x", key::kEsc});
  RunList();
  // After Esc the box area is redrawn: row 12 is blank in 0,7, and rows 7 and 8 carry the byte-219
  // fill again.
  EXPECT_EQ(TextAt(t.screen, 12, 5, 25), std::string(25, ' '));
  EXPECT_TRUE(ColorsAre(t.screen, 12, 5, 25, 0, 7));
  EXPECT_EQ(TextAt(t.screen, 7, 10, 10), Box(10, 219));
  EXPECT_EQ(TextAt(t.screen, 8, 23, 13), Box(13, 219));
  EXPECT_TRUE(ColorsAre(t.screen, 8, 23, 13, 0, 7));
  // The action menu is back with View current.
  EXPECT_TRUE(ColorsAre(t.screen, 6, 69, 4, 7, 4));
}

TEST_F(Recall, RenameAsksAndKeepsThePlace) {
  t.disk.WriteAll(kFormatFileName, FileOf({"a", "b", "c"}));
  // Down selects "b", Enter opens the actions, Down moves to Rename and Enter starts it; the name
  // field appears and row 25 is cleared.
  Keys({key::kDown, key::kEnter, key::kDown, key::kEnter});
  EXPECT_THROW(RecallList(t.m), ScriptExhausted);
  EXPECT_EQ(TextAt(t.screen, 22, 22, 35), "  Input Name (max of 20 characters)");
  EXPECT_EQ(TextAt(t.screen, 23, 30, 1), "<");
  EXPECT_EQ(RowText(t.screen, 25), std::string(80, ' '));
  EXPECT_TRUE(ColorsAre(t.screen, 25, 1, 80, 0, 1));
  // A second run on the same machine repeats the keys and types B2 with Enter, then stops at the
  // question.
  t.keyboard.Press({key::kDown, key::kEnter, key::kDown, key::kEnter});
  t.keyboard.Type("B2\r");
  EXPECT_THROW(RecallList(t.m), ScriptExhausted);
  // Column 40 - (1 + 2 + 30) / 2 = 24.
  EXPECT_EQ(TextAt(t.screen, 22, 24, 34), "<b> will be changed to <B2> Y/N ? ");

  // Answering y stores the new name in the same position in the file.
  TestMachine yes;
  yes.disk.WriteAll(kFormatFileName, FileOf({"a", "b", "c"}));
  yes.keyboard.Press({key::kDown, key::kEnter, key::kDown, key::kEnter});
  yes.keyboard.Type("B2\ry\r");
  EXPECT_THROW(RecallList(yes.m), ScriptExhausted);
  EXPECT_EQ(yes.disk.ReadAll(kFormatFileName), FileOf({"a", "B2", "c"}));
  // The list is rebuilt on page 1 with the first line selected.
  EXPECT_EQ(TextAt(yes.screen, 6, 39, 2), "B2");
  EXPECT_TRUE(ColorsAre(yes.screen, 5, 39, 20, 7, 4));
  EXPECT_EQ(RowText(yes.screen, 22), std::string(80, ' '));
}

TEST_F(Recall, RenameToAnExistingNameAsksAgain) {
  for (const std::string name : {"c", "b"}) {  // another record's name, and its own
    TestMachine run;
    run.disk.WriteAll(kFormatFileName, FileOf({"a", "b", "c"}));
    run.keyboard.Press({key::kDown, key::kEnter, key::kDown, key::kEnter});
    run.keyboard.Type(name + "\ry\r");
    EXPECT_THROW(RecallList(run.m), ScriptExhausted);
    // Column 40 - (1 + 22) / 2 = 29.
    EXPECT_EQ(TextAt(run.screen, 22, 29, 23), "Name <" + name + "> already exists");
    // The hint offers Enter to pick another name or Esc to give up.
    EXPECT_EQ(RowText(run.screen, 25), std::string(32, ' ') + " <Enter> to reselect" +
                                           std::string(7, ' ') + "    <Esc> to exit    ");
    EXPECT_TRUE(ColorsAre(run.screen, 25, 1, 79, 3, 1));
  }
  // After the refusal, the stray "x" does not stop Enter from reopening the name field, and the
  // second name is stored.
  TestMachine again;
  again.disk.WriteAll(kFormatFileName, FileOf({"a", "b", "c"}));
  again.keyboard.Press({key::kDown, key::kEnter, key::kDown, key::kEnter});
  again.keyboard.Type("c\ry\r");
  again.keyboard.Press({"x", key::kEnter});
  again.keyboard.Type("B\ry\r");
  EXPECT_THROW(RecallList(again.m), ScriptExhausted);
  EXPECT_EQ(again.disk.ReadAll(kFormatFileName), FileOf({"a", "B", "c"}));

  // Esc at the refusal abandons the rename, so the file is untouched.
  TestMachine esc;
  esc.disk.WriteAll(kFormatFileName, FileOf({"a", "b", "c"}));
  esc.keyboard.Press({key::kDown, key::kEnter, key::kDown, key::kEnter});
  esc.keyboard.Type("c\ry\r");
  esc.keyboard.Press({key::kEsc});
  EXPECT_THROW(RecallList(esc.m), ScriptExhausted);
  EXPECT_EQ(esc.disk.ReadAll(kFormatFileName), FileOf({"a", "b", "c"}));
}

TEST_F(Recall, DeleteAsksTwice) {
  struct Case {
    std::string first;
    std::string second;
    std::string after;
  };
  // The first answer is a single key. After y, a second question takes a typed line, where "no" is
  // not taken as no, so only the y that follows deletes.
  const Case cases[] = {
      {"n", "", FileOf({"a", "b", "c"})},
      {"y", "n\r", FileOf({"a", "b", "c"})},
      {"y", "no\ry\r", FileOf({"a", "c"})},
  };
  for (const auto& c : cases) {
    TestMachine run;
    run.disk.WriteAll(kFormatFileName, FileOf({"a", "b", "c"}));
    // Down to "b", open the actions, two Downs to Delete, then Enter; the "x" before the answer
    // must not count as one.
    run.keyboard.Press({key::kDown, key::kEnter, key::kDown, key::kDown, key::kEnter});
    run.keyboard.Press({"x", c.first});
    run.keyboard.Type(c.second);
    EXPECT_THROW(RecallList(run.m), ScriptExhausted);
    EXPECT_EQ(run.disk.ReadAll(kFormatFileName), c.after) << c.first << c.second;
  }
  TestMachine look;
  look.disk.WriteAll(kFormatFileName, FileOf({"a", "b", "c"}));
  look.keyboard.Press({key::kDown, key::kEnter, key::kDown, key::kDown, key::kEnter});
  EXPECT_THROW(RecallList(look.m), ScriptExhausted);
  // Column 40 - (1 + 23) / 2 = 28.
  EXPECT_EQ(TextAt(look.screen, 22, 28, 25), "<b> will be deleted Y/N ?");
  TestMachine sure;
  sure.disk.WriteAll(kFormatFileName, FileOf({"a", "b", "c"}));
  sure.keyboard.Press({key::kDown, key::kEnter, key::kDown, key::kDown, key::kEnter, "Y"});
  EXPECT_THROW(RecallList(sure.m), ScriptExhausted);
  // The second question is centred on row 22, and row 23 is cleared.
  EXPECT_EQ(TextAt(sure.screen, 22, 32, 19), "Are you sure Y/N ? ");
  EXPECT_EQ(RowText(sure.screen, 23).substr(0, 78), std::string(78, ' '));
}

// Deleting the sole record empties the file, and the rebuilt list shows the empty message.
TEST_F(Recall, DeletingTheLastFormatLeavesNoSavedFormats) {
  t.disk.WriteAll(kFormatFileName, FileOf({"only"}));
  Keys({key::kEnter, key::kDown, key::kDown, key::kEnter, "y"});
  t.keyboard.Type("y\r");
  RunList();
  EXPECT_EQ(Read(), "");
  EXPECT_EQ(TextAt(t.screen, 5, 39, 16), "No saved formats");
}

// Both nameless records show as "UnNamed", so each action must reach the record that was selected,
// not the first one with the same shown name.
TEST_F(Recall, UnNamedEntriesActOnTheirOwnRecord) {
  const std::string first = Line(MakeFormat("", "Division"));
  const std::string second = Line(MakeFormat("", "Comparison"));
  t.disk.WriteAll(kFormatFileName, FileOf({"x"}) + first + second);
  // Delete the first "UnNamed" entry: only that record goes.
  Keys({key::kDown, key::kEnter, key::kDown, key::kDown, key::kEnter, "y"});
  t.keyboard.Type("y\r");
  RunList();
  EXPECT_EQ(Read(), FileOf({"x"}) + second);

  TestMachine rename;
  rename.disk.WriteAll(kFormatFileName, FileOf({"x"}) + first + second);
  rename.keyboard.Press({key::kDown, key::kDown, key::kEnter, key::kDown, key::kEnter});
  rename.keyboard.Type("named\ry\r");
  EXPECT_THROW(RecallList(rename.m), ScriptExhausted);
  WorksheetFormat named = MakeFormat("named", "Comparison");
  EXPECT_EQ(rename.disk.ReadAll(kFormatFileName), FileOf({"x"}) + first + Line(named));

  TestMachine view;
  view.disk.WriteAll(kFormatFileName, FileOf({"x"}) + first + second);
  view.keyboard.Press({key::kDown, key::kDown, key::kEnter, key::kEnter});
  EXPECT_THROW(RecallList(view.m), ScriptExhausted);
  EXPECT_EQ(TextAt(view.screen, 9, 7, 10), "Comparison");
}

TEST_F(Recall, EntriesWithOuterBlanksActOnTheirOwnRecord) {
  // Shown trimmed, "blanks" is a name no record holds as stored.
  t.disk.WriteAll(kFormatFileName, FileOf({"x", "  blanks  ", "y"}));
  // Deleting the trimmed entry must remove the stored "  blanks  " record.
  Keys({key::kDown, key::kEnter, key::kDown, key::kDown, key::kEnter, "y"});
  t.keyboard.Type("y\r");
  RunList();
  EXPECT_EQ(Read(), FileOf({"x", "y"}));
}

TEST_F(Recall, SortBoxAndItsAnswers) {
  const std::string unsorted = FileOf({"b", "B", "A1"});
  t.disk.WriteAll(kFormatFileName, unsorted);
  // Enter, three Downs and Enter choose Sort from the action menu and open the Sort by box.
  Keys({key::kEnter, key::kDown, key::kDown, key::kDown, key::kEnter});
  RunList();
  EXPECT_EQ(TextAt(t.screen, 16, 68, 7), "Sort by");
  EXPECT_TRUE(ColorsAre(t.screen, 16, 68, 7, 0, 3));
  EXPECT_EQ(TextAt(t.screen, 17, 69, 4), "Name");
  EXPECT_TRUE(ColorsAre(t.screen, 17, 69, 1, 4, 3));
  EXPECT_TRUE(ColorsAre(t.screen, 17, 70, 3, 0, 3));
  EXPECT_EQ(TextAt(t.screen, 18, 69, 4), "Type");
  EXPECT_TRUE(ColorsAre(t.screen, 18, 69, 1, 4, 3));
  EXPECT_EQ(RowText(t.screen, 25), std::string(28, ' ') + "<N> or <T> to select sort" +
                                       std::string(12, ' ') + "<Esc> to exit" +
                                       std::string(2, ' '));

  struct Case {
    std::vector<std::string> keys;
    std::string after;
  };
  // N or n chooses name order; x and q are passed over. A y confirms, and the file is rewritten as
  // A1, B, b, while n declines.
  const Case cases[] = {
      {{"x", "n", "q", "y"}, FileOf({"A1", "B", "b"})},
      {{"N", "n"}, unsorted},
      {{key::kEsc, key::kEsc}, unsorted},  // Esc in the box: back to the menu, then out
  };
  for (const auto& c : cases) {
    TestMachine run;
    run.disk.WriteAll(kFormatFileName, unsorted);
    run.keyboard.Press({key::kEnter, key::kDown, key::kDown, key::kDown, key::kEnter});
    for (const auto& k : c.keys) run.keyboard.Press(k);
    EXPECT_THROW(RecallList(run.m), ScriptExhausted);
    EXPECT_EQ(run.disk.ReadAll(kFormatFileName), c.after);
    // Whatever the answer, the box's Name line is cleared afterwards.
    EXPECT_EQ(TextAt(run.screen, 17, 67, 11), std::string(11, ' '));
  }

  // Choosing Type highlights that line and asks the question on row 22.
  TestMachine question;
  question.disk.WriteAll(kFormatFileName, unsorted);
  question.keyboard.Press({key::kEnter, key::kDown, key::kDown, key::kDown, key::kEnter, "t"});
  EXPECT_THROW(RecallList(question.m), ScriptExhausted);
  EXPECT_EQ(TextAt(question.screen, 22, 22, 35), "List will be sorted by <Type> Y/N ?");
  EXPECT_TRUE(ColorsAre(question.screen, 18, 69, 4, 7, 4));
}

TEST_F(Recall, AbandonedStepsOfRenameAndDeleteKeepTheFile) {
  const std::string before = FileOf({"a", "b", "c"});
  struct Case {
    bool rename;
    DiskOp op;
    int skip;  // successful calls before the failing one, from the action on
  };
  // Example: {false, kReadLine, 2} lets the list's 3 reads plus 2 more succeed and fails the sixth
  // read.
  const Case cases[] = {
      {true, DiskOp::kOpen, 0},      {true, DiskOp::kClose, 0},  {true, DiskOp::kOpen, 1},
      {true, DiskOp::kReadLine, 1},  {true, DiskOp::kOpen, 3},   {true, DiskOp::kWrite, 1},
      {true, DiskOp::kSync, 0},      {true, DiskOp::kRename, 0}, {false, DiskOp::kOpen, 0},
      {false, DiskOp::kReadLine, 2}, {false, DiskOp::kWrite, 0}, {false, DiskOp::kClose, 1},
      {false, DiskOp::kRename, 0},
  };
  for (const auto& c : cases) {
    TestMachine run;
    run.disk.WriteAll(kFormatFileName, before);
    run.keyboard.Press({key::kDown, key::kEnter, key::kDown});
    if (!c.rename) run.keyboard.Press(key::kDown);
    run.keyboard.Press(key::kEnter);
    if (c.rename) {
      run.keyboard.Type("new\ry\r");
    } else {
      run.keyboard.Press("y");
      run.keyboard.Type("y\r");
    }
    run.keyboard.Press(key::kEsc);  // abandons the failed step in its dialog
    // The list's own steps come first: the existence check (open, close)
    // and the reading of the list (open, 3 reads, close).
    int listCalls = c.op == DiskOp::kReadLine ? 3 : 2;
    // The list itself only opens, reads and closes, so writes, syncs and renames are counted from
    // the action alone.
    if (c.op == DiskOp::kWrite || c.op == DiskOp::kSync || c.op == DiskOp::kRename) listCalls = 0;
    run.disk.FailOn(c.op, failure_code::kDiskFull, 1, listCalls + c.skip);
    EXPECT_THROW(RecallList(run.m), ScriptExhausted);
    EXPECT_EQ(run.disk.ReadAll(kFormatFileName), before)
        << (c.rename ? "rename " : "delete ") << static_cast<int>(c.op) << " " << c.skip;
    // The list is back, rebuilt from the file.
    EXPECT_EQ(TextAt(run.screen, 15, 55, 8), " 1 of 1 ");
    // A failed step must not leave an abort request pending for the caller.
    EXPECT_EQ(run.m.AbortFlag, AbortState::kNone);
  }
}

TEST_F(Recall, AbandonedReadEndsTheList) {
  t.disk.WriteAll(kFormatFileName, FileOf(Names(3)));
  // The second read fails, since one read is let through first.
  t.disk.FailOn(DiskOp::kReadLine, failure_code::kDiskNotReady, 1, 1);
  Keys({key::kEsc});
  // No EXPECT_THROW here: after the failed read and Esc, the list must return on its own.
  RecallList(t.m);
  EXPECT_EQ(t.m.AbortFlag, AbortState::kNone);
  EXPECT_EQ(TextAt(t.screen, 10, 37, 29), std::string(29, ' '));
  EXPECT_EQ(TextAt(t.screen, 25, 39, 17), "<Enter> to select");
}

}  // namespace
