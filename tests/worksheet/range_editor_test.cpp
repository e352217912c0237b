/*
 * Drives RangeEditor with scripted keys and checks the four number ranges it writes as text into
 * the worksheet format, together with the box, the highlighted cell and the rows it draws. Editor
 * fills format.digits slots 1 to 4 and the operator text. Run then queues the keys and calls
 * RangeEditor; ScriptExhausted means the editor was still waiting. Current locates the single
 * highlighted cell on rows 7 and 9. onKey hooks sample the screen each time a key is read, which
 * lets the tests follow row 25 through a run: the status line, the messages for refused ranges,
 * the finish prompt after an accepted Enter, and Esc back to editing.
 */
#include "worksheet/range_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen/keys.h"
#include "screen/text_screen.h"
#include "testkit/test_machine.h"

namespace {
// Each expected row-25 text spans all 80 columns (55 + 18 + 7 here), so the RowText comparisons
// check the padding as well.
const std::string kStatus = std::string(55, ' ') + "<Enter> - finished" + std::string(7, ' ');
const std::string kZero = std::string(9, ' ') +
                          "Zero cannot be used in the first position (please reselect)" +
                          std::string(12, ' ');
const std::string kOrder = std::string(15, ' ') +
                           " The min is greater than the max (please reselect)" +
                           std::string(15, ' ');
const std::string kSubtraction =
    "   These ranges will result in all zero or negative answers (please reselect)   ";
const std::string kFinish = std::string(10, ' ') + "<Escape> - reselect ranges" +
                            std::string(18, ' ') + "<Enter> - continue" + std::string(8, ' ');

struct Editor {
  Editor(const std::string& type, std::array<std::int16_t, 4> digits,
         const std::string& operatorText)
      : op(operatorText) {
    t.screen.SetColors(0, 7);
    t.screen.ClearScreen();
    format.problemType = type;
    // Numbers are used from index 1 to 4, so digits[0] fills slot 1 and slot 0 is not written.
    for (std::size_t k = 1; k <= 4; ++k) format.digits[k] = digits[k - 1];
  }
  // Runs the editor; true when it closed, false when the script ran out.
  bool Run(const std::vector<std::string>& keys) {
    for (const auto& k : keys) t.keyboard.Press(k);
    try {
      RangeEditor(t.m, format, op);
      return true;
    } catch (const ScriptExhausted&) {
      return false;
    }
  }
  // The highlighted cell as "row,column", or "" when none or several.
  std::string Current() const {
    std::string found;
    int count = 0;
    for (int row : {7, 9}) {
      for (int column = 52; column <= 73; ++column) {
        // The editing cell is the one drawn in colors 7 on 4 within the two range rows.
        if (ColorsAre(t.screen, row, column, 1, 7, 4)) {
          found = std::to_string(row) + "," + std::to_string(column);
          ++count;
        }
      }
    }
    // Returning "" when several cells match makes a stray extra highlight fail the comparison.
    return count == 1 ? found : "";
  }
  std::string Row25() const { return RowText(t.screen, 25); }
  TestMachine t;
  WorksheetFormat format;
  std::string op;
};

TEST(RangeEditor, OpensWithDefaultRangesInTheirPlaces) {
  struct Case {
    std::array<std::int16_t, 4> digits;  // numbers 1 to 4
    const char *row7, *row8, *row9;
  };
  // One digit gives the range 1 - 9 and two digits give 10 - 99. Each fraction's bar takes the
  // wider of its two ranges: in the last case the numerator is 1 - 9 (5 wide) and the denominator
  // is 10 - 99 (7 wide), so the bar is "-------".
  const Case cases[] = {
      {{1, 1, 1, 1}, "1 - 9         1 - 9", "-----    +    -----", "1 - 9         1 - 9"},
      {{2, 2, 2, 2}, "10 - 99       10 - 99", "-------   +   -------", "10 - 99       10 - 99"},
      // Numbers 1 to 4 are first numerator, second numerator, first
      // denominator, second denominator.
      {{1, 2, 1, 2}, "1 - 9         10 - 99", "-----    +    -------", "1 - 9         10 - 99"},
      {{1, 1, 2, 1}, "1 - 9         1 - 9", "-------   +   -----", "10 - 99       1 - 9"},
  };
  for (const Case& c : cases) {
    Editor e("Addition", c.digits, "+");
    EXPECT_FALSE(e.Run({}));
    const TextScreen& s = e.t.screen;
    EXPECT_EQ(TextAt(s, 7, 52, static_cast<int>(std::string(c.row7).size())), c.row7);
    EXPECT_EQ(TextAt(s, 8, 52, static_cast<int>(std::string(c.row8).size())), c.row8);
    EXPECT_EQ(TextAt(s, 9, 52, static_cast<int>(std::string(c.row9).size())), c.row9);
    EXPECT_EQ(TextAt(s, 4, 49, 1), "\xDA");
    EXPECT_EQ(TextAt(s, 4, 55, 15), "(Number ranges)");
    EXPECT_TRUE(ColorsAre(s, 4, 55, 15, 1, 3));
    EXPECT_EQ(TextAt(s, 5, 52, 21), "min max       min max");
    // Editing starts on the first digit of the first numerator's minimum.
    EXPECT_EQ(e.Current(), "7,52");
    EXPECT_EQ(RowText(s, 21), std::string(22, ' ') + "Use arrow <\x19> <\x1A> keys to move " +
                                  std::string(27, ' '));
    EXPECT_EQ(TextAt(s, 22, 1, 47), std::string(22, ' ') + "Use number keys to modify");
    EXPECT_EQ(TextAt(s, 23, 1, 63),
              std::string(22, ' ') + "Use <Tab> key to switch between fractions");
    EXPECT_TRUE(ColorsAre(s, 21, 1, 80, 0, 7));
    EXPECT_EQ(e.Row25(), kStatus);
    EXPECT_TRUE(ColorsAre(s, 25, 1, 80, 3, 1));
    EXPECT_FALSE(s.CursorVisible());
  }
}

TEST(RangeEditor, ComparisonOperatorStandsBetweenFourAndThreeBlanks) {
  Editor e("Comparison", {1, 1, 1, 1}, "<>");
  EXPECT_FALSE(e.Run({}));
  EXPECT_EQ(TextAt(e.t.screen, 8, 52, 19), "-----    <>   -----");
}

TEST(RangeEditor, EnterAtTheDefaultsFinishesAndWritesThemOut) {
  Editor e("Addition", {1, 2, 1, 2}, "+");
  std::string finishRow;
  std::vector<std::string> helpRows;
  int keys = 0;
  // The second key is read after the first Enter was accepted, so this captures the finish prompt
  // and the help rows it cleared.
  e.t.keyboard.onKey = [&] {
    if (++keys != 2) return;
    finishRow = e.Row25();
    for (int row = 21; row <= 23; ++row) helpRows.push_back(RowText(e.t.screen, row));
  };
  // The first Enter accepts the ranges and the second closes the editor.
  EXPECT_TRUE(e.Run({key::kEnter, key::kEnter}));
  EXPECT_EQ(finishRow, kFinish);
  // The finish prompt takes the help lines away: 45 blanks from column 22.
  ASSERT_EQ(helpRows.size(), 3u);
  for (const std::string& row : helpRows) EXPECT_EQ(row, std::string(80, ' '));
  const auto& r = e.format.ranges;
  EXPECT_EQ(r[1].min, "1");
  EXPECT_EQ(r[1].max, "9");
  EXPECT_EQ(r[2].min, "10");
  EXPECT_EQ(r[2].max, "99");
  EXPECT_EQ(r[3].min, "1");
  EXPECT_EQ(r[3].max, "9");
  EXPECT_EQ(r[4].min, "10");
  EXPECT_EQ(r[4].max, "99");
  // Closing blanks the box and leaves an underline cursor for the layout.
  for (int row = 4; row <= 12; ++row) {
    EXPECT_EQ(TextAt(e.t.screen, row, 49, 29), std::string(29, ' ')) << row;
    EXPECT_TRUE(ColorsAre(e.t.screen, row, 49, 29, 0, 7)) << row;
  }
  EXPECT_EQ(e.Row25(), std::string(80, ' '));
  EXPECT_TRUE(ColorsAre(e.t.screen, 25, 1, 80, 3, 1));
  EXPECT_TRUE(e.t.screen.CursorVisible());
  EXPECT_EQ(e.t.screen.CursorStart(), 7);
  EXPECT_EQ(e.t.screen.CursorStop(), 7);
}

TEST(RangeEditor, CursorMovesWithRightDownAndTab) {
  struct Case {
    std::array<std::int16_t, 4> digits;
    std::vector<std::string> keys;
    const char* current;
  };
  const std::string R = key::kRight, D = key::kDown, T = key::kTab;
  // In "1 - 9" the minimum is at column 52 and the maximum at 56, and in "10 - 99" the digits are
  // at 52, 53, 57 and 58. Right steps through these and wraps. Down moves to the other row's first
  // minimum digit, so R then D lands on 9,52. Tab goes to the other fraction's first cell, which
  // is 14 columns over at 66, or back to 7,52.
  const Case cases[] = {
      {{1, 1, 1, 1}, {R}, "7,56"},
      {{1, 1, 1, 1}, {R, R}, "7,52"},
      {{2, 2, 2, 2}, {R}, "7,53"},
      {{2, 2, 2, 2}, {R, R}, "7,57"},
      {{2, 2, 2, 2}, {R, R, R}, "7,58"},
      // From the last digit of the maximum back to the first of the minimum.
      {{2, 2, 2, 2}, {R, R, R, R}, "7,52"},
      {{2, 2, 2, 2}, {R, D}, "9,52"},
      {{2, 2, 2, 2}, {R, D, R, D}, "7,52"},
      {{1, 1, 1, 1}, {R, T}, "7,66"},
      {{1, 2, 1, 2}, {T, R, R}, "7,71"},
      {{1, 1, 1, 1}, {T, D, T}, "7,52"},
      // Keys the editor does not take move nothing.
      {{1, 1, 1, 1}, {key::kUp, key::kEsc, "a", key::kPgDn}, "7,52"},
  };
  for (const Case& c : cases) {
    Editor e("Addition", c.digits, "+");
    EXPECT_FALSE(e.Run(c.keys));
    EXPECT_EQ(e.Current(), c.current) << c.keys.size();
  }
}

TEST(RangeEditor, ZeroInFirstPlaceShowsItsMessageAndKeepsTheCursor) {
  Editor e("Addition", {1, 1, 1, 1}, "+");
  std::vector<std::string> rows;
  std::vector<std::string> currents;
  std::vector<bool> red;
  e.t.keyboard.onKey = [&] {
    rows.push_back(e.Row25());
    currents.push_back(e.Current());
    red.push_back(ColorsAre(e.t.screen, 25, 1, 80, 7, 4));
  };
  // Zero, then Enter, then 1: snapshot 1 follows the zero and snapshot 2 the refused Enter.
  EXPECT_FALSE(e.Run({"0", key::kEnter, "1"}));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[1], kZero);
  EXPECT_TRUE(red[1]);
  EXPECT_EQ(currents[1], "7,52");
  EXPECT_EQ(TextAt(e.t.screen, 7, 52, 1), "1");
  // Enter was refused: still editing, and the zero message stood until the
  // next digit cleared it and moved on to the maximum.
  EXPECT_EQ(rows[2], kZero);
  EXPECT_EQ(e.Row25(), kStatus);
  EXPECT_EQ(e.Current(), "7,56");
}

TEST(RangeEditor, MinimumAboveMaximumShowsTheOrderMessageAndRefusesEnter) {
  Editor e("Multiplication", {1, 1, 1, 1}, "x");
  std::vector<std::string> rows, ranges;
  std::vector<bool> red;
  e.t.keyboard.onKey = [&] {
    rows.push_back(e.Row25());
    ranges.push_back(TextAt(e.t.screen, 7, 52, 5));
    red.push_back(ColorsAre(e.t.screen, 25, 1, 80, 7, 4));
  };
  // "7" over the minimum, "3" over the maximum; Enter is refused, so the
  // next Right still moves within the range; "8" then clears the message.
  EXPECT_TRUE(e.Run({"7", "3", key::kEnter, key::kRight, "8", key::kEnter, key::kEnter}));
  ASSERT_EQ(rows.size(), 7u);
  EXPECT_EQ(rows[2], kOrder);
  EXPECT_TRUE(red[2]);
  EXPECT_EQ(ranges[2], "7 - 3");
  EXPECT_EQ(rows[3], kOrder);
  EXPECT_EQ(rows[5], kStatus);
  EXPECT_EQ(rows[6], kFinish);
  EXPECT_EQ(e.format.ranges[1].min, "7");
  EXPECT_EQ(e.format.ranges[1].max, "8");
}

TEST(RangeEditor, SubtractionWithOnlyNegativeAnswersIsRefused) {
  Editor e("Subtraction", {1, 1, 1, 1}, "-");
  const std::string D = key::kDown;
  std::vector<std::string> rows;
  std::vector<bool> red;
  std::string first, second;
  e.t.keyboard.onKey = [&] {
    rows.push_back(e.Row25());
    red.push_back(ColorsAre(e.t.screen, 25, 1, 80, 7, 4));
    first = TextAt(e.t.screen, 7, 52, 19);
    second = TextAt(e.t.screen, 9, 52, 19);
  };
  // First fraction 1-3 over 5-9, second 5-9 over 1-2; Enter is refused.
  // Widening the second denominator to 1-9 then makes positive answers
  // possible.
  EXPECT_TRUE(e.Run({"1", "3", D, "5", "9", key::kTab, "5", "9", D, "1", "2", key::kEnter,
                     key::kRight, "9", key::kEnter, key::kEnter}));
  ASSERT_EQ(rows.size(), 16u);
  EXPECT_EQ(rows[11], kSubtraction);
  EXPECT_TRUE(red[11]);
  EXPECT_EQ(rows[12], kSubtraction);  // written again before the next key
  EXPECT_EQ(rows[14], kStatus);
  EXPECT_EQ(rows[15], kFinish);
  EXPECT_EQ(e.format.ranges[1].max, "3");
  EXPECT_EQ(e.format.ranges[3].min, "5");
  EXPECT_EQ(e.format.ranges[2].min, "5");
  EXPECT_EQ(e.format.ranges[4].max, "9");
}

// Two denominators fixed to one and the same value: the numerators of a
// subtraction are narrowed so that a smaller second numerator can be drawn.
TEST(RangeEditor, SubtractionAdjustmentOverOneFixedDenominator) {
  struct Expect {
    std::size_t number;
    bool min;  // the range's minimum, else its maximum
    std::string text;
  };
  struct Case {
    const char* what;
    std::string type;
    std::array<std::int16_t, 4> digits;
    std::string op;
    std::vector<std::string> keys;
    std::vector<Expect> expected;
  };
  const std::string D = key::kDown, R = key::kRight, T = key::kTab, E = key::kEnter;
  // clang-format off
  const Case cases[] = {
      {"narrows the numerators", "Subtraction", {1, 1, 1, 1}, "-",
       {D, "8", "8", T, D, "8", "8", E, E},
       {{1, true, " 2"}, {1, false, "9"}, {2, true, "1"}, {2, false, " 8"}, {3, true, "8"},
        {4, false, "8"}}},
      // Denominators 12-12, numerators 3-9 (number 1) and 1-5 (number 2).
      {"leaves ranges that already fit", "Subtraction", {1, 1, 2, 2}, "-",
       {"3", D, "1", "2", "1", "2", T, R, "5", D, "1", "2", "1", "2", E, E},
       {{1, true, "3"}, {1, false, "9"}, {2, true, "1"}, {2, false, "5"}, {3, true, "12"},
        {4, false, "12"}}},
      // Number 1 two digits ("10"-"12"), number 2 one digit ("5"-"9"), both
      // denominators "8"-"8": 10 is above 5 and 9 below 12, so nothing
      // changes (as texts, "10" would sort before "5" and "9" after "12").
      {"compares two digits over one digit by value", "Subtraction", {2, 1, 1, 1}, "-",
       {R, R, "1", "2", D, "8", "8", T, "5", D, "8", "8", E, E},
       {{1, true, "10"}, {1, false, "12"}, {2, true, "5"}, {2, false, "9"}}},
      {"only for subtraction", "Addition", {1, 1, 1, 1}, "+",
       {D, "8", "8", T, D, "8", "8", E, E},
       {{1, true, "1"}, {2, false, "9"}}},
  };
  // clang-format on
  for (const Case& c : cases) {
    Editor e(c.type, c.digits, c.op);
    EXPECT_TRUE(e.Run(c.keys)) << c.what;
    for (const Expect& x : c.expected) {
      // Numbers 3 and 4 are the two denominators, so their checks confirm that the fixed 8-8 or
      // 12-12 was kept.
      const NumberRange& range = e.format.ranges[x.number];
      EXPECT_EQ(x.min ? range.min : range.max, x.text)
          << c.what << ": number " << x.number << (x.min ? " min" : " max");
    }
  }
}

TEST(RangeEditor, EscAtTheFinishPromptReturnsToTheSameFractionWithItsRanges) {
  Editor e("Division", {1, 1, 1, 1}, "\xF6");
  std::string current, range, row25, help;
  int keys = 0;
  e.t.keyboard.onKey = [&] {
    if (++keys == 5) {
      current = e.Current();
      range = TextAt(e.t.screen, 7, 66, 5);
      row25 = e.Row25();
      help = TextAt(e.t.screen, 22, 23, 25);
    }
  };
  // Tab and 5 edit the second fraction's minimum, after which Enter reaches the finish prompt and
  // Esc reopens editing. The fifth snapshot shows the cursor back on that fraction's first cell at
  // 7,66, not on the maximum where the typed 5 had moved it.
  EXPECT_TRUE(e.Run({key::kTab, "5", key::kEnter, key::kEsc, key::kEnter, key::kEnter}));
  EXPECT_EQ(current, "7,66");
  EXPECT_EQ(range, "5 - 9");
  EXPECT_EQ(row25, kStatus);
  EXPECT_EQ(help, "Use number keys to modify");
  EXPECT_EQ(e.format.ranges[2].min, "5");
}
}  // namespace
