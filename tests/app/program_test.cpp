// The frame, the menu bar, the pull-downs as the bar opens and closes them,
// the clock row and the farewell. The items' own screens belong to other
// parts of the program, so these tests never run an item (see
// pull_down_test.cpp for that).
#include "app/program.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen/keys.h"
#include "testkit/test_machine.h"

namespace {
// A single joint character, used to place the joints in a pull-down's top border.
const std::string kJoint(1, '\xC1');

// Runs the program on a fresh machine until the script is used up.
void RunScript(TestMachine& tm, const std::vector<std::string>& keys) {
  for (const auto& k : keys) tm.keyboard.Press(k);
  // These scripts leave the program running, so the run stops only when the script runs out.
  EXPECT_THROW(RunProgram(tm.m), ScriptExhausted);
}

// Only the title at `current` stands in light grey on red.
void ExpectHighlighted(const TextScreen& s, int current) {
  struct Title {
    int column;
    std::string text;
  };
  // Title columns on row 2, as the bar draws them.
  const Title titles[] = {{8, "Worksheets"}, {25, "Files"}, {37, "Utilitys"}, {52, "Help"}};
  for (int i = 0; i < 4; ++i) {
    const Title& t = titles[i];
    int length = static_cast<int>(t.text.size());
    EXPECT_EQ(TextAt(s, 2, t.column, length), t.text);
    // The current title is 7 on 4; the others are 0 on 3.
    int foreground = i == current ? 7 : 0;
    int background = i == current ? 4 : 3;
    EXPECT_TRUE(ColorsAre(s, 2, t.column, length, foreground, background)) << t.text << "\n"
                                                                           << Dump(s);
  }
}

// Rows top..bottom, columns left..right are blank light grey desktop.
void ExpectDesktop(const TextScreen& s, int top, int bottom, int left, int right) {
  int width = right - left + 1;
  for (int row = top; row <= bottom; ++row) {
    EXPECT_EQ(TextAt(s, row, left, width), std::string(static_cast<std::size_t>(width), ' '))
        << "row " << row << "\n"
        << Dump(s);
    for (int column = left; column <= right; ++column) {
      // ASSERT leaves this helper at the first wrong background, so one broken area gives one
      // failure instead of hundreds.
      ASSERT_EQ(BackgroundAt(s, row, column), 7) << row << "," << column << "\n" << Dump(s);
    }
  }
}

void ExpectStandardFooter(const TextScreen& s) {
  // The three footer pieces cover all 80 columns: 29, 35 and 16 wide.
  EXPECT_EQ(TextAt(s, 25, 1, 29), "   Arrow keys <\x1A \x18 \x19> to move");
  EXPECT_EQ(TextAt(s, 25, 30, 35), std::string(9, ' ') + "<Enter> to select" + std::string(9, ' '));
  EXPECT_EQ(TextAt(s, 25, 65, 16), "<Esc> to exit   ");
  EXPECT_TRUE(ColorsAre(s, 25, 1, 80, 3, 1));
}

TEST(Program, StartFrame) {
  TestMachine tm;
  RunScript(tm, {});
  const TextScreen& s = tm.screen;
  // Title row, cyan on blue across its whole width.
  EXPECT_TRUE(ColorsAre(s, 1, 1, 80, 3, 1));
  EXPECT_EQ(TextAt(s, 1, 1, 1), " ");
  // The date and time come from the test clock's starting values.
  EXPECT_EQ(TextAt(s, 1, 2, 12), "March 7 1991");
  EXPECT_EQ(TextAt(s, 1, 14, 18), std::string(18, ' '));
  EXPECT_EQ(TextAt(s, 1, 32, 18), " KALVORINE 2 v1.1 ");
  EXPECT_EQ(TextAt(s, 1, 50, 21), std::string(21, ' '));
  // A one-digit hour leaves a second trailing blank to fill the 10 columns.
  EXPECT_EQ(TextAt(s, 1, 71, 10), " 1:05 pm  ");
  // Menu bar, black on cyan, Worksheets current.
  EXPECT_EQ(RowText(s, 2),
            "       Worksheets       Files       Utilitys       Help" + std::string(25, ' '));
  EXPECT_TRUE(ColorsAre(s, 2, 1, 7, 0, 3));
  EXPECT_TRUE(ColorsAre(s, 2, 18, 63, 0, 3));
  ExpectHighlighted(s, 0);
  ExpectDesktop(s, 3, 24, 1, 80);
  ExpectStandardFooter(s);
  // The bar hides the text cursor.
  EXPECT_FALSE(s.CursorVisible());
}

TEST(Program, KeysOnTheBar) {
  struct Case {
    std::vector<std::string> keys;
    int current;
  };
  const Case cases[] = {
      {{key::kRight}, 1},
      {{key::kRight, key::kRight, key::kRight}, 3},
      {{key::kRight, key::kRight, key::kRight, key::kRight}, 0},  // Right on Help wraps
      {{key::kLeft}, 0},
      {{key::kRight, key::kLeft, key::kUp}, 1},
      {{"W", "f", "u", "h", "\t", key::kPgDn, key::kF10, ""}, 0},
  };
  for (const Case& c : cases) {
    TestMachine tm;
    RunScript(tm, c.keys);
    ExpectHighlighted(tm.screen, c.current);
    ExpectDesktop(tm.screen, 3, 24, 1, 80);
  }
}

TEST(Program, EachPullDownHangsFromItsTitle) {
  struct Case {
    std::vector<std::string> keys;
    int title;
    int top, left, width, height;
    int leftJoint, rightJoint;
    std::vector<std::string> items;
  };
  const Case cases[] = {
      {{key::kEnter}, 0, 3, 8, 10, 3, 11, 14, {"Create", "Recall"}},
      {{key::kRight, key::kDown}, 1, 3, 17, 21, 3, 26, 28, {"Load data file", "Backup data file"}},
      // clang-format off
      {{key::kRight, key::kRight, key::kEnter}, 2, 3, 35, 12, 4, 38, 43,
       {"Calendar", "1Printer", "2Printer"}},
      // clang-format on
  };
  for (const Case& c : cases) {
    TestMachine tm;
    RunScript(tm, c.keys);
    const TextScreen& s = tm.screen;
    int right = c.left + c.width - 1;
    // bottom is top + height. For Worksheets, top 3 and height 3 put the two items on rows 4 and 5
    // and the bottom border on row 6.
    int bottom = c.top + c.height;
    // The frame with its two joints, blue on cyan.
    std::string top = "\xDA" + std::string(static_cast<std::size_t>(c.width - 2), '\xC4') + "\xBF";
    // Joint positions are counted from the box's left column.
    top[static_cast<std::size_t>(c.leftJoint - c.left)] = kJoint[0];
    top[static_cast<std::size_t>(c.rightJoint - c.left)] = kJoint[0];
    EXPECT_EQ(TextAt(s, c.top, c.left, c.width), top) << Dump(s);
    EXPECT_TRUE(ColorsAre(s, c.top, c.left, c.width, 1, 3));
    EXPECT_EQ(TextAt(s, bottom, c.left, 1), "\xC0");
    EXPECT_EQ(TextAt(s, bottom, right, 1), "\xD9");
    // The shadow row starts two columns right of the box, one row below it.
    EXPECT_EQ(TextAt(s, bottom + 1, c.left + 2, c.width),
              std::string(static_cast<std::size_t>(c.width), '\xDB'));
    // The first item current, the others with their red hotkey letter.
    for (std::size_t i = 0; i < c.items.size(); ++i) {
      int row = c.top + 1 + static_cast<int>(i);
      int length = static_cast<int>(c.items[i].size());
      EXPECT_EQ(TextAt(s, row, c.left + 2, length), c.items[i]);
      EXPECT_EQ(TextAt(s, row, c.left, 1), "\xB3");
      EXPECT_EQ(TextAt(s, row, right, 1), "\xB3");
      if (i == 0) {
        EXPECT_TRUE(ColorsAre(s, row, c.left + 2, length, 7, 4)) << c.items[i];
      } else {
        EXPECT_TRUE(ColorsAre(s, row, c.left + 2, 1, 4, 3)) << c.items[i];
        EXPECT_TRUE(ColorsAre(s, row, c.left + 3, length - 1, 0, 3)) << c.items[i];
      }
    }
    // The bar keeps its title highlighted underneath.
    ExpectHighlighted(s, c.title);
  }
}

TEST(Program, DownMovesToTheNextItemAndWrapsAround) {
  struct Case {
    int downs;
    int currentRow;
  };
  // Three Downs from row 4 pass rows 5 and 6 and wrap back to row 4.
  const Case cases[] = {{0, 4}, {1, 5}, {2, 6}, {3, 4}};
  for (const Case& c : cases) {
    TestMachine tm;
    // Right, Right, Enter opens the Utilitys pull-down, whose items sit at column 37 on rows 4 to
    // 6.
    std::vector<std::string> keys = {key::kRight, key::kRight, key::kEnter};
    keys.insert(keys.end(), static_cast<std::size_t>(c.downs), key::kDown);
    RunScript(tm, keys);
    for (int row = 4; row <= 6; ++row) {
      if (row == c.currentRow) {
        EXPECT_TRUE(ColorsAre(tm.screen, row, 37, 8, 7, 4)) << c.downs << "\n" << Dump(tm.screen);
      } else {
        EXPECT_TRUE(ColorsAre(tm.screen, row, 37, 1, 4, 3)) << c.downs << " row " << row;
        EXPECT_TRUE(ColorsAre(tm.screen, row, 38, 7, 0, 3)) << c.downs << " row " << row;
      }
    }
  }
}

TEST(Program, UpAndEscCloseLeavingTheSameTitle) {
  struct Case {
    std::vector<std::string> keys;
    int current;
    int top, bottom, left, right;  // the area given back
  };
  // Each rectangle is the area blanked on closing, and the '#' checks just outside it show the
  // blanking stops at its edges. Down on a title opens its pull-down just as Enter does.
  const Case cases[] = {
      {{key::kEnter, key::kDown, key::kUp}, 0, 3, 15, 2, 23},
      {{key::kRight, key::kEnter, key::kEsc}, 1, 3, 17, 15, 39},
      {{key::kRight, key::kRight, key::kDown, key::kUp}, 2, 3, 10, 31, 50},
  };
  for (const Case& c : cases) {
    TestMachine tm;
    // Paints the desktop at the first poll, so that the blanked area shows
    // where it ends.
    int polls = 0;
    tm.keyboard.onKey = [&] {
      if (++polls != 1) return;
      tm.screen.SetColors(15, 5);
      for (int row = 3; row <= 24; ++row) {
        tm.screen.MoveCursor(row, 1);
        tm.screen.WriteText(std::string(80, '#'));
      }
    };
    RunScript(tm, c.keys);
    const TextScreen& s = tm.screen;
    ExpectHighlighted(s, c.current);
    ExpectDesktop(s, c.top, c.bottom, c.left, c.right);
    EXPECT_EQ(TextAt(s, c.top, c.left - 1, 1), "#");
    EXPECT_EQ(TextAt(s, c.top, c.right + 1, 1), "#");
    EXPECT_EQ(TextAt(s, c.bottom + 1, c.left, 1), "#");
    ExpectStandardFooter(s);
  }
}

TEST(Program, RightInAPullDownHighlightsTheNextTitleWithoutOpening) {
  struct Case {
    std::vector<std::string> keys;
    int current;
  };
  const Case cases[] = {
      {{key::kEnter, key::kRight}, 1},
      {{key::kRight, key::kDown, key::kDown, key::kRight}, 2},
      {{key::kRight, key::kRight, key::kEnter, key::kRight}, 3},
  };
  for (const Case& c : cases) {
    TestMachine tm;
    RunScript(tm, c.keys);
    ExpectHighlighted(tm.screen, c.current);
    ExpectDesktop(tm.screen, 3, 24, 1, 80);
  }
}

TEST(Program, HelpOpensFromTheBar) {
  TestMachine tm;
  // Down on Help opens the help window at page 1, with its joints below the title.
  RunScript(tm, {key::kRight, key::kRight, key::kRight, key::kDown});
  EXPECT_EQ(TextAt(tm.screen, 22, 37, 8), " 1 of 4 ");
  EXPECT_EQ(TextAt(tm.screen, 3, 52, 4), "\xC1\xC4\xC4\xC1");
  ExpectHighlighted(tm.screen, 3);
}

TEST(Program, LeavingHelpGivesTheAreaBack) {
  struct Case {
    std::vector<std::string> keys;
    int current;
  };
  const Case cases[] = {
      {{key::kEnter, key::kDown, key::kRight}, 0},  // Right: Worksheets comes next
      {{key::kEnter, key::kDown, key::kDown, key::kEsc}, 3},
      {{key::kDown, key::kUp}, 3},
  };
  for (const Case& c : cases) {
    TestMachine tm;
    std::vector<std::string> keys = {key::kRight, key::kRight, key::kRight};
    keys.insert(keys.end(), c.keys.begin(), c.keys.end());
    RunScript(tm, keys);
    ExpectHighlighted(tm.screen, c.current);
    ExpectDesktop(tm.screen, 3, 24, 1, 80);
    ExpectStandardFooter(tm.screen);
  }
}

TEST(Program, ClockAndDateFollowTheTimeOfDay) {
  struct Step {
    const char* date;
    const char* time;
    const char* dateShown;   // columns 2 to 19
    const char* clockShown;  // columns 71 to 80
  };
  // 12:59:59 stays pm and midnight returns to 12 am. The date field is padded to 18 columns.
  const Step steps[] = {
      {"03-07-1991", "00:15:00", "March 7 1991      ", " 12:15 am "},
      {"03-07-1991", "12:00:00", "March 7 1991      ", " 12:00 pm "},
      {"03-07-1991", "12:59:59", "March 7 1991      ", " 12:59 pm "},
      {"03-07-1991", "13:05:00", "March 7 1991      ", " 1:05 pm  "},
      {"09-30-1991", "23:59:59", "September 30 1991 ", " 11:59 pm "},
      {"10-01-1991", "00:00:00", "October 1 1991    ", " 12:00 am "},
  };
  TestMachine tm;
  std::size_t at = 0;
  std::vector<std::string> dates;
  std::vector<std::string> clocks;
  tm.clock.date = steps[0].date;
  tm.clock.time = steps[0].time;
  tm.keyboard.onKey = [&] {
    // Called at each poll, after the bar has refreshed row 1.
    dates.push_back(TextAt(tm.screen, 1, 2, 18));
    clocks.push_back(TextAt(tm.screen, 1, 71, 10));
    EXPECT_TRUE(ColorsAre(tm.screen, 1, 1, 80, 3, 1));
    // The next step's date and time are set for the following poll, so each poll shows the step at
    // its own index.
    if (++at < std::size(steps)) {
      tm.clock.date = steps[at].date;
      tm.clock.time = steps[at].time;
    }
  };
  RunScript(tm, std::vector<std::string>(std::size(steps), ""));
  ASSERT_EQ(dates.size(), std::size(steps));
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    EXPECT_EQ(dates[i], steps[i].dateShown) << i;
    EXPECT_EQ(clocks[i], steps[i].clockShown) << i;
  }
  // The clock updates leave the title in the middle of row 1 undisturbed.
  EXPECT_EQ(TextAt(tm.screen, 1, 32, 18), " KALVORINE 2 v1.1 ");
}

TEST(Program, IdlePollsLeaveTheScreenUntouched) {
  TestMachine tm;
  std::vector<std::uint64_t> versions;
  // Every poll records the screen's version, and all must equal the first. So idle polls, an
  // unused letter and Left on Worksheets cause no writes while the clock is unchanged.
  tm.keyboard.onKey = [&] { versions.push_back(tm.screen.Version()); };
  RunScript(tm, {"", "", "", "x", key::kLeft, ""});
  ASSERT_EQ(versions.size(), 6u);
  for (std::uint64_t v : versions) EXPECT_EQ(v, versions[0]);
}

TEST(Program, ClockRestsWhileAPullDownIsOpen) {
  TestMachine tm;
  int polls = 0;
  tm.keyboard.onKey = [&] {
    // Polls 1 to 3 read Right, Right and Enter, so poll 4 comes with the Utilitys pull-down open.
    // The time change must not reach row 1 before the run ends.
    if (++polls == 4) tm.clock.time = "14:10:00";
  };
  RunScript(tm, {key::kRight, key::kRight, key::kEnter, "", ""});
  EXPECT_EQ(TextAt(tm.screen, 1, 71, 10), " 1:05 pm  ");
}

TEST(Program, TheCalendarGetsTheDateAsItStoodWhenUtilitysOpened) {
  TestMachine tm;
  int polls = 0;
  std::string title;
  std::string today;
  bool todayLit = false;
  tm.keyboard.onKey = [&] {
    ++polls;
    // The clock moves on while the pull-down is open.
    if (polls == 4) tm.clock.date = "04-20-1992";
    if (polls == 5) {
      // Poll 5 happens inside the calendar, before Esc is read.
      title = TextAt(tm.screen, 11, 34, 10);
      today = TextAt(tm.screen, 15, 43, 2);
      todayLit = ColorsAre(tm.screen, 15, 43, 2, 3, 1);
    }
  };
  RunScript(tm, {key::kRight, key::kRight, key::kDown, key::kEnter, key::kEsc});
  EXPECT_EQ(title, "March 1991");
  EXPECT_EQ(today, " 7");
  EXPECT_TRUE(todayLit);
  // Back in the pull-down, with the calendar gone.
  EXPECT_TRUE(ColorsAre(tm.screen, 4, 37, 8, 7, 4)) << Dump(tm.screen);
  ExpectDesktop(tm.screen, 10, 21, 48, 60);
}

// Keeps a copy of the screen each time it is shown.
class SnapshotDisplay : public Display {
 public:
  explicit SnapshotDisplay(const TextScreen& screen, const FixedClock& clock)
      : screen_(screen), clock_(clock) {}
  // Records each presented frame together with how long the clock had slept by then, so the test
  // can tell what was shown before the pause.
  void Present() override {
    shots.push_back(screen_);
    sleptBefore.push_back(clock_.slept);
  }
  std::vector<TextScreen> shots;
  std::vector<double> sleptBefore;

 private:
  const TextScreen& screen_;
  const FixedClock& clock_;
};

TEST(Program, EscSaysGoodByeForOneSecondThenClears) {
  TestMachine tm;
  SnapshotDisplay display(tm.screen, tm.clock);
  // The Machine is built by hand so that the snapshot display replaces the test machine's own.
  Machine m{tm.screen, tm.keyboard, display, tm.clock, tm.random, tm.disk, tm.printer};
  // Esc on the bar ends the program, so RunProgram returns normally here.
  tm.keyboard.Press({key::kRight, key::kEsc});
  RunProgram(m);
  EXPECT_TRUE(tm.keyboard.Empty());

  // Exactly one frame is presented, and it comes before any sleeping.
  ASSERT_EQ(display.shots.size(), 1u);
  EXPECT_EQ(display.sleptBefore[0], 0.0);
  const TextScreen& bye = display.shots[0];
  // GOOD BYE appears at row 11, column 35, on an otherwise blank screen in 1 on 3.
  EXPECT_EQ(TextAt(bye, 11, 35, 8), "GOOD BYE");
  EXPECT_TRUE(ColorsAre(bye, 11, 35, 8, 1, 3));
  for (int row = 1; row <= 25; ++row) {
    if (row != 11) {
      EXPECT_EQ(RowText(bye, row), std::string(80, ' ')) << row;
    }
    EXPECT_TRUE(ColorsAre(bye, row, 1, 80, 1, 3)) << row;
  }
  EXPECT_EQ(TextAt(bye, 11, 1, 34), std::string(34, ' '));
  EXPECT_EQ(TextAt(bye, 11, 43, 38), std::string(38, ' '));

  // After one second the screen is cleared in 7 on 0, and those colours stay set.
  EXPECT_DOUBLE_EQ(tm.clock.slept, 1.0);
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(RowText(tm.screen, row), std::string(80, ' ')) << row;
    EXPECT_TRUE(ColorsAre(tm.screen, row, 1, 80, 7, 0)) << row;
  }
  EXPECT_EQ(tm.screen.Foreground(), 7);
  EXPECT_EQ(tm.screen.Background(), 0);
}
}  // namespace
