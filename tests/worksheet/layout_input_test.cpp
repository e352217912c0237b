/*
 * Drives LayoutInput with a scripted keyboard and checks the across and down counts it stores,
 * along with what it draws: the miniature page preview of problem signs, the count caption, the
 * prompts and the arrows. Each Layout clears a screen, sets the problem type and queues every key
 * before LayoutInput starts. When the routine is still waiting after the last queued key,
 * ScriptExhausted makes Run return false; true means a layout was accepted.
 */
#include "worksheet/layout_input.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "screen/keys.h"
#include "screen/number_text.h"
#include "screen/text_screen.h"
#include "testkit/test_machine.h"

namespace {
// Each prompt is read back as a 50-column field from row 23, column 17, so the expectations pad
// it: this prompt is 48 columns plus 2 blanks, the down prompt 47 plus 3.
const std::string kAcross = "Input number of problems across page ( 3 to 5 ) ";
const std::string kDown = "Input number of problems down page ( 3 to 10 ) ";

struct Layout {
  explicit Layout(const std::string& type) {
    t.screen.SetColors(0, 7);
    t.screen.ClearScreen();
    format.problemType = type;
  }
  // Each entry is queued with its own Enter, while keysAfter follow with none.
  bool Run(const std::vector<std::string>& entries,
           const std::vector<std::string>& keysAfter = {}) {
    for (const auto& entry : entries) {
      t.keyboard.Type(entry);
      t.keyboard.Press(key::kEnter);
    }
    for (const auto& k : keysAfter) t.keyboard.Press(k);
    try {
      LayoutInput(t.m, format);
      return true;
    } catch (const ScriptExhausted&) {
      return false;
    }
  }
  TestMachine t;
  WorksheetFormat format;
};

// The cells of the miniature page's inside, below its heading line, that
// hold the sign.
std::set<std::pair<int, int>> SignCells(const TextScreen& s, const std::string& sign) {
  std::set<std::pair<int, int>> cells;
  // Rows 6 to 18 and columns 50 to 74 bound the preview, so the caption on row 19 and the prompts
  // below are never counted.
  for (int row = 6; row <= 18; ++row) {
    for (int column = 50; column <= 74; ++column) {
      if (TextAt(s, row, column, 1) == sign) cells.insert({row, column});
    }
  }
  return cells;
}

TEST(LayoutInput, PreviewRowsAndColumnsForEveryCount) {
  // Sign rows are indexed by down count minus 3, and sign columns by across count minus 3. For 3
  // by 3 the signs sit on rows 8, 12 and 16 and on columns 55, 62 and 69, nine cells in all.
  const std::vector<std::vector<int>> rowsByDown = {
      {8, 12, 16},                         // 3
      {8, 11, 14, 17},                     // 4
      {8, 10, 12, 14, 16},                 // 5
      {7, 9, 11, 13, 15, 17},              // 6
      {6, 8, 10, 12, 14, 16, 18},          // 7
      {8, 9, 10, 11, 12, 13, 14, 15},      // 8
      {8, 9, 10, 11, 12, 13, 14, 15, 16},  // 9
      {7, 8, 9, 10, 11, 12, 13, 14, 15, 16},
  };
  const std::vector<std::vector<int>> columnsByAcross = {
      {55, 62, 69}, {53, 59, 65, 71}, {52, 57, 62, 67, 72}};
  for (int across = 3; across <= 5; ++across) {
    for (int down = 3; down <= 10; ++down) {
      Layout l("Addition");
      // No Enter follows the down count, so the routine stops at the accept-or-change question.
      EXPECT_FALSE(l.Run({std::to_string(across), std::to_string(down)}));
      std::set<std::pair<int, int>> want;
      for (int row : rowsByDown[static_cast<std::size_t>(down - 3)]) {
        for (int column : columnsByAcross[static_cast<std::size_t>(across - 3)])
          want.insert({row, column});
      }
      const TextScreen& s = l.t.screen;
      EXPECT_EQ(SignCells(s, "+"), want) << across << " by " << down;
      EXPECT_EQ(l.format.acrossCount, across);
      EXPECT_EQ(l.format.downCount, down);
      // The caption is the product in parentheses, for example "( 9 )" for 3 by 3.
      const std::string caption = "(" + NumberItem(across * down) + ")";
      EXPECT_EQ(TextAt(s, 19, 60, static_cast<int>(caption.size())), caption);
      EXPECT_TRUE(ColorsAre(s, 19, 60, static_cast<int>(caption.size()), 1, 3));
      // The down arrow and its dots are gone (no sign stands in column 62
      // for four across).
      if (across == 4) {
        for (int row = 7; row <= 17; ++row) EXPECT_EQ(TextAt(s, row, 62, 1), " ") << row;
      }
    }
  }
}

TEST(LayoutInput, ThreeByThreeShowsNineInItsCaption) {
  Layout l("Addition");
  EXPECT_FALSE(l.Run({"3", "3"}));
  EXPECT_EQ(TextAt(l.t.screen, 19, 60, 5), "( 9 )");
  EXPECT_EQ(TextAt(l.t.screen, 22, 31, 19), "<Enter> to continue");
  EXPECT_EQ(TextAt(l.t.screen, 23, 30, 22), "<Esc> to change layout");
  EXPECT_FALSE(l.t.screen.CursorVisible());
}

TEST(LayoutInput, SignByType) {
  struct Case {
    const char* type;
    std::string sign;
  };
  const Case cases[] = {{"Addition", "+"},
                        {"Subtraction", "-"},
                        {"Multiplication", "x"},
                        {"Division", "\xF6"},
                        {"Comparison", "<"}};
  for (const Case& c : cases) {
    Layout l(c.type);
    EXPECT_FALSE(l.Run({"5", "10"}));
    // Five across by ten down fills 50 cells.
    EXPECT_EQ(SignCells(l.t.screen, c.sign).size(), 50u) << c.type;
    EXPECT_TRUE(ColorsAre(l.t.screen, 7, 52, 1, 1, 3));
  }
}

TEST(LayoutInput, AsksWithArrowsAndRefusesValuesOutsideTheLimits) {
  Layout l("Addition");
  std::vector<std::string> row23;
  std::vector<std::string> acrossArrow;
  std::vector<std::string> downArrow;
  // onKey runs as each key is read, so entry k of each vector shows the screen after the first k
  // keys.
  l.t.keyboard.onKey = [&] {
    row23.push_back(TextAt(l.t.screen, 23, 17, 50));
    acrossArrow.push_back(TextAt(l.t.screen, 10, 52, 21));
    downArrow.push_back(TextAt(l.t.screen, 7, 62, 1) + TextAt(l.t.screen, 12, 62, 1) +
                        TextAt(l.t.screen, 17, 62, 1));
  };
  // 99999 does not fit a 16-bit count: refused like 6, 2 and 0, not an end.
  EXPECT_TRUE(l.Run({"6", "2", "0", "99999", "4", "11", "2", "10"}, {key::kEnter}));
  EXPECT_EQ(l.format.acrossCount, 4);
  EXPECT_EQ(l.format.downCount, 10);
  ASSERT_FALSE(row23.empty());
  EXPECT_EQ(row23.front(), kAcross + "  ");
  EXPECT_EQ(acrossArrow.front(), "\x1B" + std::string(19, '\xF9') + "\x1A");
  // The first key of the down entry: after 6, 2, 0, 99999 and 4, each with
  // its Enter.
  const std::size_t firstDownKey = 2 + 2 + 2 + 6 + 2;
  ASSERT_GT(row23.size(), firstDownKey);
  EXPECT_EQ(row23[firstDownKey], kDown + "   ");
  // The across arrow is gone; the down arrow's dots cross its row.
  EXPECT_EQ(acrossArrow[firstDownKey], std::string(10, ' ') + "\xF9" + std::string(10, ' '));
  EXPECT_EQ(downArrow[firstDownKey], "\x18\xF9\x19");
  EXPECT_EQ(TextAt(l.t.screen, 19, 60, 6), "( 40 )");
  // The prompts area is given back once the layout is accepted.
  for (int row = 21; row <= 24; ++row) {
    EXPECT_EQ(RowText(l.t.screen, row), std::string(80, ' ')) << row;
  }
}

TEST(LayoutInput, TextThatIsNoNumberIsTakenAgainWithRedoFromStart) {
  Layout l("Addition");
  std::string redo;
  int keys = 0;
  l.t.keyboard.onKey = [&] {
    // Three letters and an Enter make four keys, so the fifth snapshot shows row 24 right after
    // the refused text.
    if (++keys == 5) redo = TextAt(l.t.screen, 24, 1, 15);
  };
  EXPECT_FALSE(l.Run({"abc", "5"}));
  EXPECT_EQ(redo, "Redo from start");
  EXPECT_EQ(l.format.acrossCount, 5);
}

TEST(LayoutInput, EscAtTheLayoutAsksBothCountsAgain) {
  Layout l("Multiplication");
  std::string row23;
  int keys = 0;
  l.t.keyboard.onKey = [&] {
    // The first five keys are 3, Enter, 3, Enter and Esc, so the sixth snapshot shows the across
    // prompt asked again.
    if (++keys == 6) row23 = TextAt(l.t.screen, 23, 17, static_cast<int>(kAcross.size()));
  };
  // 3 by 3, Esc, then 5 by 10 accepted.
  l.t.keyboard.Type("3");
  l.t.keyboard.Press(key::kEnter);
  l.t.keyboard.Type("3");
  l.t.keyboard.Press({key::kEnter, key::kEsc});
  EXPECT_TRUE(l.Run({"5", "10"}, {key::kEnter}));
  EXPECT_EQ(row23, kAcross);
  EXPECT_EQ(l.format.acrossCount, 5);
  EXPECT_EQ(l.format.downCount, 10);
  // The fresh box wiped the 3 by 3 preview: only the 50 new signs stand.
  EXPECT_EQ(SignCells(l.t.screen, "x").size(), 50u);
  // This cell held a sign in the 3 by 3 preview but is not a sign cell for 5 by 10.
  EXPECT_EQ(TextAt(l.t.screen, 8, 55, 1), " ");
  EXPECT_EQ(TextAt(l.t.screen, 19, 60, 6), "( 50 )");
}
}  // namespace
