// The count of requests that reached past the grid, which the key monkey
// watches: it counts exactly those, and the screen behaves as it did.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "screen/text_screen.h"

namespace {
// One drawing run on a fresh screen, with the out-of-grid count it must leave.
struct Case {
  const char* what;
  std::function<void(TextScreen&)> draw;
  std::uint64_t outOfGrid;
};

TEST(TextScreenOutOfGrid, CountsOnlyRequestsPastTheGrid) {
  const Case cases[] = {
      {"corners",
       [](TextScreen& s) {
         s.MoveCursor(1, 1);
         s.MoveCursor(25, 80);
         s.WriteText("x");
       },
       0},
      {"a full last row",
       [](TextScreen& s) {
         s.MoveCursor(25, 1);
         s.WriteText(std::string(80, 'x'));
       },
       0},
      {"a row of 80 wrapping onto the next",
       [](TextScreen& s) {
         // 81 characters from row 24 fill that row and wrap one onto row 25, still inside the
         // grid.
         s.MoveCursor(24, 1);
         s.WriteText(std::string(81, 'x'));
       },
       0},
      {"a line end on row 25",
       [](TextScreen& s) {
         s.MoveCursor(25, 80);
         // A line end at the last cell, and the text after it, add nothing to the count.
         s.WriteText("x", true);
         s.WriteText("y");
       },
       0},
      {"row 0", [](TextScreen& s) { s.MoveCursor(0, 5); }, 1},
      {"row 26", [](TextScreen& s) { s.MoveCursor(26, 5, true); }, 1},
      {"column 0 and column 81",
       [](TextScreen& s) {
         s.MoveCursor(3, 0);
         s.MoveCursor(3, 81);
       },
       2},
      {"two characters past the last cell",
       [](TextScreen& s) {
         // From column 79, 'a' and 'b' fill the last two cells, while 'c' and 'd' count one each:
         // 2.
         s.MoveCursor(25, 79);
         s.WriteText("abcd");
       },
       2},
  };
  for (const Case& c : cases) {
    // A new screen per case keeps the counts from adding up across cases.
    TextScreen screen;
    c.draw(screen);
    EXPECT_EQ(screen.OutOfGrid(), c.outOfGrid) << c.what;
  }
}

TEST(TextScreenOutOfGrid, LastCellKeepsTheLastCharacterAsBefore) {
  TextScreen screen;
  screen.MoveCursor(25, 80);
  // Writing at the last cell leaves the cursor there, so 'b' overwrites 'a' and column 79 stays
  // blank.
  screen.WriteText("ab");
  EXPECT_EQ(screen.At(25, 80).character, 'b');
  EXPECT_EQ(screen.At(25, 79).character, ' ');
  EXPECT_EQ(screen.CursorRow(), 25);
  EXPECT_EQ(screen.CursorColumn(), 80);
}
}  // namespace
