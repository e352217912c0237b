// The routine that all pull-downs share, driven with a recording action in
// place of the items' screens.
#include "app/pull_down.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "records/failure.h"
#include "screen/draw.h"
#include "screen/keys.h"
#include "testkit/test_machine.h"

namespace {
// The three pull-downs as the menu bar opens them.
const PullDownShape kWorksheets{3, 8, 10, 3, 11, 14, false, true};
const PullDownShape kFiles{3, 17, 21, 3, 26, 28, true, true};
const PullDownShape kUtilitys{3, 35, 12, 4, 38, 43, true, false};

// Item texts start at index 1 and index 0 stays empty, so item numbers are 1-based: in
// kUtilityItems "Calendar" is item 1 and "2Printer" item 3, as the hotkey cases expect.
PullDownItems Items(std::vector<std::string> texts) {
  PullDownItems items{};
  for (std::size_t i = 0; i < texts.size(); ++i) items[i + 1] = texts[i];
  return items;
}

const PullDownItems kWorksheetItems = Items({"Create", "Recall"});
const PullDownItems kFileItems = Items({"Load data file", "Backup data file"});
const PullDownItems kUtilityItems = Items({"Calendar", "1Printer", "2Printer"});

// Each Desk is a fresh machine with a cleared screen and the footer hint drawn, so every check on
// row 25 shows what the pull-down itself did to it.
struct Desk {
  Desk() {
    tm.screen.SetColors(1, 7);
    tm.screen.ClearScreen();
    DrawFooterHint(tm.screen);
  }
  // Runs the pull-down; true when it closed, false when the script ran out.
  bool Run(const PullDownShape& shape, const PullDownItems& items,
           const std::vector<std::string>& keys) {
    // All keys are queued before the run. If the script runs out while the pull-down still waits
    // for a key, the keyboard throws ScriptExhausted and Run returns false, so a script that never
    // closes the pull-down expects false.
    for (const auto& k : keys) tm.keyboard.Press(k);
    try {
      RunPullDown(
          tm.m, shape, items,
          [&](int item) {
            actions.push_back(item);
            if (onAction) onAction(item);
          },
          flag);
      return true;
    } catch (const ScriptExhausted&) {
      return false;
    }
  }
  TestMachine tm;
  // Starting at 7, neither 0 nor 1, so a flag of 0 or 1 afterwards can only have been written
  // during the run.
  std::int16_t flag = 7;
  std::vector<int> actions;
  std::function<void(int)> onAction;
};

// The standard footer has both hint texts, at columns 4 and 65, and colors 3,1 across all 80
// columns of row 25.
bool FooterIsStandard(const TextScreen& s) {
  return TextAt(s, 25, 4, 12) == "Arrow keys <" && TextAt(s, 25, 65, 13) == "<Esc> to exit" &&
         ColorsAre(s, 25, 1, 80, 3, 1);
}

bool FooterIsBlank(const TextScreen& s) {
  return RowText(s, 25) == std::string(80, ' ') && ColorsAre(s, 25, 1, 80, 3, 1);
}

TEST(PullDown, HotkeysInEitherCaseRunTheirItem) {
  struct Case {
    const PullDownShape& shape;
    const PullDownItems& items;
    std::string key;
    int item;
  };
  const Case cases[] = {
      {kWorksheets, kWorksheetItems, "C", 1}, {kWorksheets, kWorksheetItems, "r", 2},
      {kFiles, kFileItems, "l", 1},           {kFiles, kFileItems, "B", 2},
      {kUtilitys, kUtilityItems, "c", 1},     {kUtilitys, kUtilityItems, "1", 2},
      {kUtilitys, kUtilityItems, "2", 3},
  };
  for (const Case& c : cases) {
    Desk d;
    // Only the hotkey's item is expected in actions, so "x", Left, PgDn and the empty key before
    // it run nothing. No key closes afterwards, so Run returns false.
    EXPECT_FALSE(d.Run(c.shape, c.items, {"x", key::kLeft, key::kPgDn, "", c.key}));
    EXPECT_EQ(d.actions, std::vector<int>{c.item}) << c.key;
  }
}

TEST(PullDown, HotkeyLightsItsItemWhileItRunsThenTheCurrentOneComesBack) {
  Desk d;
  std::vector<bool> lit;
  // Records, while the item runs, which of rows 4 to 6 carry colors 7,4 over the 8 columns from
  // column 37.
  d.onAction = [&](int) {
    const TextScreen& s = d.tm.screen;
    lit = {ColorsAre(s, 4, 37, 8, 7, 4), ColorsAre(s, 5, 37, 8, 7, 4),
           ColorsAre(s, 6, 37, 8, 7, 4)};
    EXPECT_TRUE(FooterIsBlank(s));
  };
  // "2Printer" current, then the calendar by its hotkey.
  EXPECT_FALSE(d.Run(kUtilitys, kUtilityItems, {key::kDown, key::kDown, "c"}));
  EXPECT_EQ(d.actions, std::vector<int>{1});
  EXPECT_EQ(lit, (std::vector<bool>{true, false, false}));
  const TextScreen& s = d.tm.screen;
  // Once the item returns, row 6 ("2Printer", the current item) carries those colors again, and
  // row 4 has other colors at columns 37 and 38.
  EXPECT_TRUE(ColorsAre(s, 6, 37, 8, 7, 4)) << Dump(s);
  EXPECT_TRUE(ColorsAre(s, 4, 37, 1, 4, 3));
  EXPECT_TRUE(ColorsAre(s, 4, 38, 7, 0, 3));
}

TEST(PullDown, EnterRunsTheCurrentItem) {
  Desk d;
  // Trace: Down moves from item 1 to 2 and Enter runs 2. Down from the last of two items gives
  // item 1, so the second Enter runs 1.
  EXPECT_FALSE(d.Run(kFiles, kFileItems, {key::kDown, key::kEnter, key::kDown, key::kEnter}));
  EXPECT_EQ(d.actions, (std::vector<int>{2, 1}));
}

TEST(PullDown, FooterAroundTheActions) {
  struct Case {
    const PullDownShape& shape;
    const PullDownItems& items;
    bool blankDuringAction;
    bool standardAfterClosing;
  };
  // The two flags of each case match the last two values of its shape in the constants above.
  const Case cases[] = {
      {kWorksheets, kWorksheetItems, false, true},
      {kFiles, kFileItems, true, true},
      {kUtilitys, kUtilityItems, true, false},
  };
  for (const Case& c : cases) {
    Desk d;
    bool blank = false;
    d.onAction = [&](int) { blank = FooterIsBlank(d.tm.screen); };
    // Enter runs the first item and Esc then closes the pull-down, so Run returns true.
    EXPECT_TRUE(d.Run(c.shape, c.items, {key::kEnter, key::kEsc}));
    EXPECT_EQ(blank, c.blankDuringAction) << c.shape.left;
    EXPECT_EQ(FooterIsStandard(d.tm.screen), c.standardAfterClosing) << Dump(d.tm.screen);
  }
}

TEST(PullDown, ClosingKeysSetTheFlag) {
  struct Case {
    std::vector<std::string> keys;
    std::int16_t flag;
  };
  const Case cases[] = {
      {{key::kEsc}, 0},        {{key::kUp}, 0}, {{key::kRight}, 1}, {{key::kDown, key::kUp}, 0},
      {{"c", key::kEsc}, 0},  // whatever the item's screen left is overwritten
      {{"c", key::kRight}, 1},
  };
  for (const Case& c : cases) {
    Desk d;
    // The flag holds the other value before the pull-down and again after
    // each item, so only the closing key can leave the expected one.
    const auto other = static_cast<std::int16_t>(1 - c.flag);
    d.onAction = [&](int) { d.flag = other; };
    d.flag = other;
    EXPECT_TRUE(d.Run(kWorksheets, kWorksheetItems, c.keys));
    EXPECT_EQ(d.flag, c.flag);
    // An empty keyboard shows the pull-down read every scripted key and closed on the last one.
    EXPECT_TRUE(d.tm.keyboard.Empty());
  }
}

TEST(PullDown, AFailureEscapingAnItemEndsTheProgramThroughTheFallback) {
  Desk d;
  d.onAction = [](int) { throw Failure{failure_code::kDeviceIoError}; };
  d.tm.keyboard.Press({"C", "x", key::kEsc});
  std::int16_t flag = 0;
  std::string shown;
  int keys = 0;
  // The second key read is the "x" after "C". By then the fallback's message is on row 18, so it
  // is captured at that moment.
  d.tm.keyboard.onKey = [&] {
    if (++keys == 2) shown = TextAt(d.tm.screen, 18, 10, 22);
  };
  // The action only forwards to onAction, so the Failure is thrown from inside the item.
  // RunPullDown is expected to end with ProgramEnd rather than return.
  EXPECT_THROW(RunPullDown(
                   d.tm.m, kWorksheets, kWorksheetItems, [&](int item) { d.onAction(item); }, flag),
               ProgramEnd);
  EXPECT_TRUE(d.tm.keyboard.Empty());
  EXPECT_EQ(shown, "An unanticipated error");
  // After the end, every row holds colors 7,0 across all 80 columns.
  for (int row = 1; row <= 25; ++row) {
    EXPECT_TRUE(ColorsAre(d.tm.screen, row, 1, 80, 7, 0)) << row;
  }
}
}  // namespace
