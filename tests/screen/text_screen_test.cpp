/*
 * Exercises the text screen and the line-entry and input routines on a test machine whose scripted
 * keyboard has every key queued before the routine runs. The screen tests drive TextScreen
 * directly and read back cells, colours and the cursor through the testkit helpers. The entry
 * tests queue keys ending in Enter, call the routine, which consumes them, then check both the
 * returned text and what was echoed on screen.
 */
#include "screen/text_screen.h"

#include <gtest/gtest.h>

#include "screen/keys.h"
#include "screen/line_entry.h"
#include "testkit/test_machine.h"

namespace {

TEST(TextScreen, WritingTheLastCellDoesNotScroll) {
  TextScreen s;
  s.SetColors(1, 7);
  s.ClearScreen();
  s.MoveCursor(1, 1);
  s.WriteText("first");
  s.MoveCursor(25, 80);
  s.WriteText("x");
  // The case under test is an empty write with a line end at row 25, column 80: the text on row 1
  // must still stand, so nothing scrolled.
  s.WriteText("", true);
  EXPECT_EQ(TextAt(s, 1, 1, 5), "first");
  EXPECT_EQ(s.At(25, 80).character, 'x');
  EXPECT_EQ(s.CursorRow(), 25);
}

TEST(TextScreen, LongTextWrapsAndLineEndAfterFullRowTakesOneRow) {
  TextScreen s;
  s.MoveCursor(3, 1);
  // Eighty characters from column 1 fill row 3 exactly, and the line end must then move one row,
  // to row 4 column 1, not two.
  s.WriteText(std::string(80, 'a'), true);
  EXPECT_EQ(s.CursorRow(), 4);
  EXPECT_EQ(s.CursorColumn(), 1);
  s.MoveCursor(5, 79);
  s.WriteText("bcd");
  EXPECT_EQ(TextAt(s, 5, 79, 2), "bc");
  EXPECT_EQ(s.At(6, 1).character, 'd');
}

TEST(TextScreen, ColoursAndCursorShape) {
  TextScreen s;
  s.SetColors(14, 9);  // a background above 7 is taken as its dark form
  s.MoveCursor(2, 3, true, 0, 7);
  s.WriteText("A");
  EXPECT_EQ(ForegroundAt(s, 2, 3), 14);
  EXPECT_EQ(BackgroundAt(s, 2, 3), 1);
  EXPECT_TRUE(s.CursorVisible());
  EXPECT_EQ(s.CursorStart(), 0);
  EXPECT_EQ(s.CursorColumn(), 4);
}

TEST(LineEntry, EchoesEditsWithBackspaceAndIgnoresExtendedKeys) {
  TestMachine t;
  t.screen.MoveCursor(10, 5);
  t.keyboard.Type("ab");
  // Backspace removes the 'b' and the extended Down key is dropped, so the entry is "ac"; the cell
  // that showed the 'b' must be blanked, giving "ac ".
  t.keyboard.Press({key::kBackspace, key::kDown, "c", key::kEnter});
  EXPECT_EQ(LineEntry(t.m), "ac");
  EXPECT_EQ(TextAt(t.screen, 10, 5, 3), "ac ");
}

TEST(LineEntry, StopsAtTheRightEdge) {
  TestMachine t;
  t.screen.MoveCursor(10, 75);
  t.keyboard.Type("1234567890");
  t.keyboard.Press(key::kEnter);
  // From column 75 only five characters are taken, and nothing wraps onto row 11.
  EXPECT_EQ(LineEntry(t.m), "12345");
  EXPECT_EQ(t.screen.At(11, 1).character, ' ');
}

TEST(LineEntry, StopsAtTheEndOfItsField) {
  TestMachine t;
  t.screen.MoveCursor(12, 43);
  t.keyboard.Type("1234567890");
  t.keyboard.Press({key::kBackspace, "x", key::kEnter});
  // With a field of 8, only "12345678" is taken; backspace removes the 8 and 'x' takes its place.
  EXPECT_EQ(LineEntry(t.m, 8), "1234567x");
  EXPECT_EQ(TextAt(t.screen, 12, 43, 9), "1234567x ");
}

TEST(InputNumber, RedoFromStartBelowAndEntryTakenAgainInPlace) {
  TestMachine t;
  t.screen.MoveCursor(23, 17);
  t.keyboard.Type("abc");
  t.keyboard.Press(key::kEnter);
  t.keyboard.Type("4");
  t.keyboard.Press(key::kEnter);
  EXPECT_DOUBLE_EQ(InputNumber(t.m, "Count"), 4);
  EXPECT_EQ(TextAt(t.screen, 23, 17, 9), "Count? 4 ");
  EXPECT_EQ(TextAt(t.screen, 24, 1, 15), "Redo from start");
  // The second entry writes "4" at column 24 over the rejected "abc", so the cells that held "bc"
  // must now be blank.
  EXPECT_EQ(TextAt(t.screen, 23, 26, 3), "   ");
}

TEST(InputText, TrimsTheItem) {
  TestMachine t;
  t.screen.MoveCursor(22, 40);
  t.keyboard.Type(" y ");
  t.keyboard.Press(key::kEnter);
  EXPECT_EQ(InputText(t.m, "Y/N "), "y");
  EXPECT_EQ(TextAt(t.screen, 22, 40, 6), "Y/N ? ");
}
}  // namespace
