// The Create pull-down and the problem screen, driven through scripted keys.
#include "worksheet/create_flow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen/draw.h"
#include "screen/keys.h"
#include "screen/text_screen.h"
#include "testkit/test_machine.h"
#include "worksheet/problem_screen.h"

namespace {
// Compared on row 22 from column 15 over its whole length, trailing blank included.
const std::string kDigitQuestion = "Select number of digits for indicated number: 1 or 2 ";
// In the order of the pull-down rows, 9 to 13.
const char* const kTypes[] = {"Addition", "Subtraction", "Multiplication", "Division",
                              "Comparison"};

// Row 1 of the menu table holds "Create" in slot 1, "Recall" in slot 2 and the five types in slots
// 3 to 7; other slots keep their default value.
MenuItems TestMenuItems() {
  MenuItems items{};
  items[1][1] = "Create";
  items[1][2] = "Recall";
  for (std::size_t i = 0; i < 5; ++i) items[1][3 + i] = kTypes[i];
  return items;
}

// Desktop drawn in colours 1 on 7 with the standard footer hint, as the pull-down finds it when
// opened.
struct Desk {
  Desk() {
    t.screen.SetColors(1, 7);
    t.screen.ClearScreen();
    DrawFooterHint(t.screen);
  }
  // Runs until the pull-down closes (true) or the script runs out (false).
  bool RunPullDown(const std::vector<std::string>& keys) {
    for (const auto& k : keys) t.keyboard.Press(k);
    try {
      CreatePullDown(t.m, items, flag);
      return true;
    } catch (const ScriptExhausted&) {
      return false;
    }
  }
  bool RunProblemScreen(const std::string& type, const std::vector<std::string>& keys) {
    for (const auto& k : keys) t.keyboard.Press(k);
    try {
      ProblemScreen(t.m, type);
      return true;
    } catch (const ScriptExhausted&) {
      return false;
    }
  }
  // The row of the highlighted pull-down item, or 0.
  int HighlightedRow() const {
    int found = 0;
    for (int row = 9; row <= 13; ++row) {
      if (ColorsAre(t.screen, row, 6, 3, 7, 4)) found = found == 0 ? row : -1;
    }
    return found;
  }
  TestMachine t;
  MenuItems items = TestMenuItems();
  // Starts at 7 so a test can see the 0 or 1 that leaving writes.
  std::int16_t flag = 7;
};

// Keys through the digit questions (one digit each), the confirmation, the
// default ranges and a 3 by 3 layout, up to the action line.
std::vector<std::string> ToActionLine(const std::vector<std::string>& digits = {"1", "1", "1",
                                                                                "1"}) {
  // After the four digit answers, eight more keys lead on to the action line; the two "3" entries
  // set the 3 by 3 layout.
  std::vector<std::string> keys = digits;
  for (const char* k : {"\r", "\r", "\r", "3", "\r", "3", "\r", "\r"}) keys.push_back(k);
  return keys;
}

TEST(CreatePullDown, DrawsTheFiveTypesWithHotkeysAndAdditionHighlighted) {
  Desk d;
  // With no keys the pull-down stays drawn and the run ends false.
  EXPECT_FALSE(d.RunPullDown({}));
  const TextScreen& s = d.t.screen;
  EXPECT_EQ(TextAt(s, 8, 4, 1), "\xDA");
  EXPECT_EQ(TextAt(s, 8, 21, 1), "\xBF");
  EXPECT_EQ(TextAt(s, 14, 4, 1), "\xC0");
  EXPECT_EQ(TextAt(s, 9, 6, 8), "Addition");
  EXPECT_TRUE(ColorsAre(s, 9, 6, 8, 7, 4));
  for (int i = 1; i < 5; ++i) {
    const std::string word = kTypes[i];
    EXPECT_EQ(TextAt(s, 9 + i, 6, static_cast<int>(word.size())), word);
    EXPECT_TRUE(ColorsAre(s, 9 + i, 6, 1, 4, 3)) << word;
    EXPECT_TRUE(ColorsAre(s, 9 + i, 7, static_cast<int>(word.size()) - 1, 0, 3)) << word;
  }
}

TEST(CreatePullDown, DownMovesAndWrapsFromComparisonToAddition) {
  // Five Downs wrap back to row 9 and six land on row 10, hence 9 + downs % 5.
  for (int downs = 0; downs <= 6; ++downs) {
    Desk d;
    EXPECT_FALSE(
        d.RunPullDown(std::vector<std::string>(static_cast<std::size_t>(downs), key::kDown)));
    EXPECT_EQ(d.HighlightedRow(), 9 + downs % 5) << downs;
  }
}

TEST(CreatePullDown, LeavesWithEscUpOrRightAndGivesTheAreaBack) {
  struct Case {
    std::string key;
    std::int16_t flag;
  };
  for (const Case& c : {Case{key::kEsc, 0}, Case{key::kUp, 0}, Case{key::kRight, 1}}) {
    Desk d;
    // "x" and Left are ignored; Esc and Up set the flag to 0, Right to 1; the rows 8 to 15 and
    // columns 4 to 27 that the box and its shadow covered return to blanks in 0 on 7.
    EXPECT_TRUE(d.RunPullDown({"x", key::kLeft, c.key}));
    EXPECT_EQ(d.flag, c.flag);
    for (int row = 8; row <= 15; ++row) {
      EXPECT_EQ(TextAt(d.t.screen, row, 4, 24), std::string(24, ' ')) << row;
      EXPECT_TRUE(ColorsAre(d.t.screen, row, 4, 24, 0, 7)) << row;
    }
  }
}

TEST(CreatePullDown, HotkeyOpensItsTypeAndTheHighlightReturnsAfterwards) {
  Desk d;
  // The highlight is on Subtraction when "m" opens Multiplication by its hotkey, and it goes back
  // to Subtraction afterwards.
  std::vector<std::string> keys = {key::kDown, "m"};
  // While the problem screen asks its first question: "Multiplication" lit,
  // the footer blanked, the operator "x" in the picture.
  int highlighted = 0;
  bool footerBlank = false;
  std::string operatorCell;
  int count = 0;
  d.t.keyboard.onKey = [&] {
    // The third key read is the first one the problem screen takes.
    if (++count == 3) {
      highlighted = d.HighlightedRow();
      footerBlank = TextAt(d.t.screen, 25, 1, 78) == std::string(78, ' ') &&
                    ColorsAre(d.t.screen, 25, 1, 78, 3, 1);
      operatorCell = TextAt(d.t.screen, 7, 34, 1);
    }
  };
  for (const auto& k : ToActionLine()) keys.push_back(k);
  keys.push_back(key::kEsc);  // leaves the action line without printing
  // Esc at the action line returns to the pull-down, which then runs out of script.
  EXPECT_FALSE(d.RunPullDown(keys));
  EXPECT_EQ(highlighted, 11);
  EXPECT_TRUE(footerBlank);
  EXPECT_EQ(operatorCell, "x");
  // Back in the pull-down: the highlight is on "Subtraction" again, and the
  // problem screen's area and the standard footer are restored.
  EXPECT_EQ(d.HighlightedRow(), 10);
  EXPECT_EQ(TextAt(d.t.screen, 25, 65, 13), "<Esc> to exit");
  for (int row = 4; row <= 23; ++row) {
    EXPECT_EQ(TextAt(d.t.screen, row, 25, 55), std::string(55, ' ')) << row;
  }
  EXPECT_TRUE(d.t.printer.bytes.empty());
}

TEST(CreatePullDown, EnterOpensTheCurrentType) {
  Desk d;
  std::string operatorCell;
  d.t.keyboard.onKey = [&] { operatorCell = TextAt(d.t.screen, 7, 34, 2); };
  // Four Downs reach Comparison and Enter opens it; the snapshot before the "7" shows its
  // two-column operator.
  EXPECT_FALSE(d.RunPullDown({key::kDown, key::kDown, key::kDown, key::kDown, key::kEnter, "7"}));
  EXPECT_EQ(operatorCell, "<>");
  EXPECT_EQ(d.HighlightedRow(), 13);
}

// The picture rows 5 to 9 from column 31, seven columns wide (eight for the
// wider "<>").
struct PictureRows {
  std::string arrowDown, numerators, bars, denominators, arrowUp;
};

// Width 8 is needed for Comparison, whose operator is two columns wide.
PictureRows Picture(const TextScreen& s, int width = 7) {
  return {TextAt(s, 5, 31, width), TextAt(s, 6, 31, width), TextAt(s, 7, 31, width),
          TextAt(s, 8, 31, width), TextAt(s, 9, 31, width)};
}

void ExpectPicture(const PictureRows& got, const PictureRows& want, const std::string& when) {
  EXPECT_EQ(got.arrowDown, want.arrowDown) << when;
  EXPECT_EQ(got.numerators, want.numerators) << when;
  EXPECT_EQ(got.bars, want.bars) << when;
  EXPECT_EQ(got.denominators, want.denominators) << when;
  EXPECT_EQ(got.arrowUp, want.arrowUp) << when;
}

TEST(ProblemScreen, PictureFollowsEachDigitAnswer) {
  const std::string down = "\x19", up = "\x18";
  Desk d;
  std::vector<PictureRows> pictures;
  std::vector<std::string> questions;
  // The snapshot is taken before each key is read, so pictures[i] shows the screen before key i:
  // seven keys give seven snapshots, and answers 1 to 4 show in pictures[3] to [6].
  d.t.keyboard.onKey = [&] {
    pictures.push_back(Picture(d.t.screen));
    questions.push_back(TextAt(d.t.screen, 22, 15, static_cast<int>(kDigitQuestion.size())));
  };
  // Dropped keys do not answer: only "1" and "2" count.
  EXPECT_FALSE(d.RunProblemScreen("Addition", {"3", key::kEsc, "1", "2", "1", "2", "x"}));
  ASSERT_EQ(pictures.size(), 7u);
  for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(questions[i], kDigitQuestion) << i;
  ExpectPicture(pictures[0], {" " + down + "     ", "dd   dd", "-- + --", "dd   dd", "       "},
                "start");
  ExpectPicture(pictures[1], pictures[0], "after a dropped key");
  // A one-digit number shifts right within its two columns, and the arrow moves to the next
  // number: down arrows over numbers 1 and 2, up arrows under 3 and 4.
  ExpectPicture(pictures[3], {"      " + down, " d   dd", "-- + --", "dd   dd", "       "},
                "after number 1");
  ExpectPicture(pictures[4], {"       ", " d   dd", "-- + --", "dd   dd", " " + up + "     "},
                "after number 2");
  // The bar narrows to one column only once both numbers of that fraction are single digit.
  ExpectPicture(pictures[5], {"       ", " d   dd", " - + --", " d   dd", "      " + up},
                "after number 3");
  ExpectPicture(pictures[6], {"       ", " d   dd", " - + --", " d   dd", "       "},
                "after number 4");
  EXPECT_TRUE(ColorsAre(d.t.screen, 6, 31, 7, 1, 3));
  EXPECT_TRUE(ColorsAre(d.t.screen, 7, 31, 7, 1, 3));
  // The confirmation replaces the question.
  EXPECT_EQ(TextAt(d.t.screen, 22, 31, 19), "<Enter> to continue");
  EXPECT_EQ(TextAt(d.t.screen, 23, 29, 25), "<Esc> to reselect problem");
  EXPECT_EQ(TextAt(d.t.screen, 22, 15, 15), std::string(15, ' '));
}

TEST(ProblemScreen, SubtractionOneTwoTwoSetsTheFourthWithoutAsking) {
  Desk d;
  // For Subtraction the answers 1, 2, 2 fill in the fourth number, and the confirmation follows at
  // once.
  EXPECT_FALSE(d.RunProblemScreen("Subtraction", {"1", "2", "2"}));
  ExpectPicture(Picture(d.t.screen), {"       ", " d   dd", "-- - --", "dd   dd", "       "},
                "1, 2, 2");
  EXPECT_EQ(TextAt(d.t.screen, 22, 31, 19), "<Enter> to continue");
}

TEST(ProblemScreen, OtherTypesAskTheFourthAfterOneTwoTwo) {
  Desk d;
  EXPECT_FALSE(d.RunProblemScreen("Addition", {"1", "2", "2"}));
  // The question stands again, with the up arrow under the fourth number at column 37.
  EXPECT_EQ(TextAt(d.t.screen, 22, 15, static_cast<int>(kDigitQuestion.size())), kDigitQuestion);
  EXPECT_EQ(TextAt(d.t.screen, 9, 37, 1), "\x18");
}

TEST(ProblemScreen, ComparisonPictureStandsOneColumnWider) {
  Desk d;
  EXPECT_FALSE(d.RunProblemScreen("Comparison", {}));
  ExpectPicture(Picture(d.t.screen, 8),
                {" \x19      ", "dd    dd", "-- <> --", "dd    dd", "        "}, "start");
  // The second fraction starts at column 37 instead of 36.
  EXPECT_EQ(TextAt(d.t.screen, 6, 37, 2), "dd");
}

TEST(ProblemScreen, EscAtTheConfirmationAsksAllFourAgain) {
  Desk d;
  // Esc at the confirmation resets all four numbers to two digits and asks from the first again.
  EXPECT_FALSE(d.RunProblemScreen("Division", {"2", "1", "1", "1", key::kEsc}));
  ExpectPicture(Picture(d.t.screen), {" \x19     ", "dd   dd", "-- \xF6 --", "dd   dd", "       "},
                "again");
  EXPECT_EQ(TextAt(d.t.screen, 22, 15, static_cast<int>(kDigitQuestion.size())), kDigitQuestion);
}

TEST(ProblemScreen, ActionLineAfterTheLayout) {
  Desk d;
  EXPECT_FALSE(d.RunProblemScreen("Addition", ToActionLine()));
  const TextScreen& s = d.t.screen;
  EXPECT_EQ(TextAt(s, 25, 1, 27), "  <Esc> to exit" + std::string(12, ' '));
  EXPECT_TRUE(ColorsAre(s, 25, 1, 27, 3, 1));
  EXPECT_EQ(TextAt(s, 25, 28, 20), " F10 to save format ");
  EXPECT_TRUE(ColorsAre(s, 25, 28, 20, 7, 4));
  EXPECT_EQ(TextAt(s, 25, 48, 31), std::string(10, ' ') + "<Enter> to continue  ");
  EXPECT_TRUE(ColorsAre(s, 25, 48, 31, 3, 1));
  // The picture and the miniature page both stand.
  EXPECT_EQ(TextAt(s, 6, 31, 7), " d    d");
  // The miniature page's "( 9 )" matches the 3 by 3 layout chosen by ToActionLine.
  EXPECT_EQ(TextAt(s, 19, 60, 5), "( 9 )");
}

TEST(ProblemScreen, F10SavesEachTimeItIsPressed) {
  Desk d;
  std::vector<std::string> keys = ToActionLine({"1", "2", "1", "2"});
  // Each F10 is followed by a name, Enter, Y and Enter; the final Esc leaves the screen, so this
  // run returns true.
  for (const char* name : {"FIRST", "SECOND"}) {
    keys.push_back(key::kF10);
    for (const char* c = name; *c != '\0'; ++c) keys.emplace_back(1, *c);
    for (const char* k : {"\r", "Y", "\r"}) keys.push_back(k);
  }
  keys.push_back(key::kEsc);
  EXPECT_TRUE(d.RunProblemScreen("Multiplication", keys));
  const std::string file = d.t.disk.ReadAll("KALVOR2.DAT");
  // Both names are in the file, so the second save did not replace the first.
  EXPECT_NE(file.find("FIRST"), std::string::npos);
  EXPECT_NE(file.find("SECOND"), std::string::npos);
  EXPECT_NE(file.find("Multiplication"), std::string::npos);
  EXPECT_TRUE(d.t.printer.bytes.empty());
}

TEST(ProblemScreen, EnterGoesOnToThePagesPrompt) {
  Desk d;
  std::vector<std::string> keys = ToActionLine();
  keys.push_back(key::kEnter);
  // The run ends waiting for a page count, with row 22 blanked across all 80 columns.
  EXPECT_FALSE(d.RunProblemScreen("Addition", keys));
  EXPECT_EQ(TextAt(d.t.screen, 23, 18, 47), "Input the number of pages to print (max of 5): ");
  EXPECT_EQ(TextAt(d.t.screen, 22, 1, 80), std::string(80, ' '));
}
}  // namespace
