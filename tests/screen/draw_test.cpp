/*
 * Checks the box, clearing and footer routines on a fresh TextScreen. Each test sets colours,
 * clears or fills the grid and calls one routine. It then reads characters and colours back cell
 * by cell with the test kit's TextAt, ColorsAre, ForegroundAt and BackgroundAt.
 */
#include "screen/draw.h"

#include <gtest/gtest.h>

#include "screen/text_screen.h"
#include "testkit/test_machine.h"

namespace {
const char kBlock = static_cast<char>(219);

TEST(DrawBox, FramesShadowAndInside) {
  TextScreen s;
  s.SetColors(1, 7);
  s.ClearScreen();
  // Top row 3, left column 8, width 10; the 1 and 3 passed last reappear below as the frame
  // foreground and the box background.
  DrawBox(s, 3, 8, 10, 3, 1, 3);
  // Frame rows 3 to 6, columns 8 to 17.
  EXPECT_EQ(TextAt(s, 3, 8, 10), "\xDA" + std::string(8, '\xC4') + "\xBF");
  // The bottom edge lands on row 6, three rows under the top, which leaves two inside rows
  // between.
  EXPECT_EQ(TextAt(s, 6, 8, 10), "\xC0" + std::string(8, '\xC4') + "\xD9");
  for (int row = 4; row <= 5; ++row) {
    EXPECT_EQ(TextAt(s, row, 8, 10), "\xB3" + std::string(8, ' ') + "\xB3");
    // Inside cells, columns 9 to 16, are foreground 7 on the box background 3, while frame column
    // 8 is 1 on 3.
    EXPECT_TRUE(ColorsAre(s, row, 9, 8, 7, 3));
    EXPECT_TRUE(ColorsAre(s, row, 8, 1, 1, 3));
  }
  // Shadow: columns 18 and 19 on rows 4 to 7, row 7 from column 10 to 19.
  for (int row = 4; row <= 7; ++row) EXPECT_EQ(TextAt(s, row, 18, 2), std::string(2, kBlock));
  // The shadow sits one row down and two columns right of the frame, so its bottom row runs from
  // column 10 to 19.
  EXPECT_EQ(TextAt(s, 7, 10, 10), std::string(10, kBlock));
  EXPECT_TRUE(ColorsAre(s, 7, 10, 10, 0, 7));
  // The cells this offset skips, beside the top right corner and under the bottom left, stay
  // blank, and so does row 8.
  EXPECT_EQ(TextAt(s, 3, 18, 2), "  ");
  EXPECT_EQ(TextAt(s, 7, 8, 2), "  ");
  EXPECT_EQ(TextAt(s, 8, 10, 10), std::string(10, ' '));
  // Callers that write inside the box without colours of their own get the
  // frame colour on the box colour.
  EXPECT_EQ(s.Foreground(), 1);
  EXPECT_EQ(s.Background(), 3);
}

TEST(ClearArea, GivesBackExactlyTheRectangle) {
  TextScreen s;
  s.SetColors(4, 4);
  s.ClearScreen();
  s.MoveCursor(1, 1);
  // 2000 characters fill all 25 rows of 80 columns, so any cell still holding '#' was not cleared.
  s.WriteText(std::string(2000, '#'));
  // Worked bounds: 12 reaches row 15 = 3 + 12, which is thirteen rows, while 22 reaches column 23
  // = 2 + 22 - 1, which is twenty-two columns.
  ClearArea(s, 3, 2, 12, 22);
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      bool inside = row >= 3 && row <= 15 && column >= 2 && column <= 23;
      EXPECT_EQ(TextAt(s, row, column, 1), inside ? " " : "#") << row << "," << column;
      EXPECT_EQ(ForegroundAt(s, row, column), inside ? 0 : 4) << row << "," << column;
      EXPECT_EQ(BackgroundAt(s, row, column), inside ? 7 : 4) << row << "," << column;
    }
  }
}

TEST(BlankFooter, BlanksRow25ButColumn79) {
  TextScreen s;
  s.SetColors(5, 2);
  s.ClearScreen();
  s.MoveCursor(25, 1);
  s.WriteText(std::string(80, '#'));
  BlankFooter(s);
  EXPECT_EQ(TextAt(s, 25, 1, 78), std::string(78, ' '));
  EXPECT_TRUE(ColorsAre(s, 25, 1, 78, 3, 1));
  EXPECT_EQ(TextAt(s, 25, 80, 1), " ");
  EXPECT_TRUE(ColorsAre(s, 25, 80, 1, 3, 1));
  // Column 79 is a blank in the standard hint line, so it is left alone.
  EXPECT_EQ(TextAt(s, 25, 79, 1), "#");
  EXPECT_TRUE(ColorsAre(s, 25, 79, 1, 5, 2));
  // Row 24 keeps what ClearScreen left, so only row 25 is touched.
  EXPECT_EQ(TextAt(s, 24, 1, 80), std::string(80, ' '));
}

TEST(DrawFooterHint, FillsExactlyEightyColumnsWithoutScrolling) {
  TextScreen s;
  s.SetColors(7, 7);
  s.ClearScreen();
  s.MoveCursor(1, 1);
  s.WriteText("top");
  DrawFooterHint(s);
  // "top" still on row 1 shows that filling row 25 did not scroll the screen.
  EXPECT_EQ(TextAt(s, 1, 1, 3), "top");
  EXPECT_EQ(TextAt(s, 25, 4, 12), "Arrow keys <");
  EXPECT_EQ(TextAt(s, 25, 16, 5), "\x1A \x18 \x19");
  EXPECT_EQ(TextAt(s, 25, 21, 9), "> to move");
  EXPECT_EQ(TextAt(s, 25, 39, 17), "<Enter> to select");
  EXPECT_EQ(TextAt(s, 25, 65, 13), "<Esc> to exit");
  EXPECT_TRUE(ColorsAre(s, 25, 1, 80, 3, 1));
  EXPECT_TRUE(ColorsAre(s, 24, 1, 80, 7, 7));
}
}  // namespace
