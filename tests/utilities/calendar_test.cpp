#include "utilities/calendar.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "screen/keys.h"
#include "testkit/test_machine.h"

namespace {

// ---- Month arithmetic ----

TEST(IsLeapYear, CenturiesAreLeapOnlyEveryFourHundredYears) {
  struct Case {
    std::int16_t year;
    bool leap;
  };
  const Case cases[] = {{1899, false}, {1900, false}, {1904, true},  {1991, false},
                        {1996, true},  {2000, true},  {2099, false}, {2100, false}};
  for (const Case& c : cases) EXPECT_EQ(IsLeapYear(c.year), c.leap) << c.year;
}

// The standard library's civil calendar is an implementation of its own, so
// agreeing with it month by month over the whole range checks the day count.
TEST(MonthLayout, AgreesWithTheCivilCalendarFrom1899To2099) {
  using namespace std::chrono;
  for (int y = 1899; y <= 2099; ++y) {
    for (unsigned mo = 1; mo <= 12; ++mo) {
      const year_month_day first{year{y}, month{mo}, day{1}};
      const year_month_day_last last{year{y}, month_day_last{month{mo}}};
      const MonthLayoutResult layout =
          MonthLayout(static_cast<std::int16_t>(y), static_cast<std::int16_t>(mo));
      EXPECT_EQ(layout.firstWeekday, static_cast<int>(weekday{sys_days{first}}.c_encoding()))
          << y << "-" << mo;
      EXPECT_EQ(layout.dayCount, static_cast<int>(static_cast<unsigned>(last.day())))
          << y << "-" << mo;
    }
  }
}

TEST(MonthLayout, KnownMonths) {
  struct Case {
    std::int16_t year, month, firstWeekday, dayCount;
  };
  const Case cases[] = {
      {1899, 1, 0, 31},                                      // the first month counted: a Sunday
      {1900, 2, 4, 28},                                      // a century that is not a leap year
      {1991, 1, 2, 31},                                      // Tuesday
      {1991, 3, 5, 31},                                      // Friday
      {1996, 2, 4, 29}, {2000, 2, 2, 29}, {1998, 8, 6, 31},  // Saturday, six rows
  };
  for (const Case& c : cases) {
    const MonthLayoutResult layout = MonthLayout(c.year, c.month);
    EXPECT_EQ(layout.firstWeekday, c.firstWeekday) << c.year << "-" << c.month;
    EXPECT_EQ(layout.dayCount, c.dayCount) << c.year << "-" << c.month;
  }
}

// ---- The calendar screen ----

// True when exactly one day cell on rows 14 to 19 is highlighted, at (row,
// column); with row 0, when none is.
bool OnlyHighlightAt(const TextScreen& s, int row, int column) {
  int found = 0;
  for (int r = 14; r <= 19; ++r) {
    for (int c = 21; c <= 57; ++c) {
      if (ColorsAre(s, r, c, 1, 3, 1)) {
        if (r != row || (c != column && c != column + 1)) return false;
        ++found;
      }
    }
  }
  return row == 0 ? found == 0 : found == 2;
}

class CalendarScreenTest : public ::testing::Test {
 protected:
  CalendarScreenTest() {
    t.screen.SetColors(0, 7);
    t.screen.ClearScreen();
  }
  // Runs the calendar until the script runs out.
  void RunUntilScriptEnds(std::int16_t year, std::int16_t month, const std::string& day) {
    EXPECT_THROW(CalendarScreen(t.m, year, month, day), ScriptExhausted);
  }
  TestMachine t;
};

TEST_F(CalendarScreenTest, DrawsMarch1991WithTheSeventhHighlighted) {
  RunUntilScriptEnds(1991, 3, " 7");
  const TextScreen& s = t.screen;
  // The box: frame rows 10 to 20, columns 20 to 58, shadow to column 60 and row 21.
  EXPECT_EQ(TextAt(s, 10, 20, 1), "\xDA");
  EXPECT_EQ(TextAt(s, 20, 58, 1), "\xD9");
  EXPECT_EQ(TextAt(s, 21, 22, 39), std::string(39, '\xDB'));

  EXPECT_EQ(TextAt(s, 11, 21, 37), std::string(13, ' ') + "March 1991" + std::string(14, ' '));
  EXPECT_TRUE(ColorsAre(s, 11, 34, 10, 0, 3));
  EXPECT_EQ(TextAt(s, 13, 23, 32), "Su    M   Tu    W   Th    F   Sa");
  EXPECT_TRUE(ColorsAre(s, 13, 23, 32, 4, 3));

  // The 1st is a Friday; the 31st a Sunday on a sixth row.
  EXPECT_EQ(TextAt(s, 14, 21, 37), std::string(27, ' ') + " 1    2   ");
  EXPECT_EQ(TextAt(s, 15, 21, 37), "   3    4    5    6    7    8    9   ");
  EXPECT_EQ(TextAt(s, 16, 21, 37), "  10   11   12   13   14   15   16   ");
  EXPECT_EQ(TextAt(s, 18, 21, 37), "  24   25   26   27   28   29   30   ");
  EXPECT_EQ(TextAt(s, 19, 21, 37), "  31" + std::string(33, ' '));
  EXPECT_TRUE(ColorsAre(s, 14, 48, 10, 1, 3));

  EXPECT_TRUE(OnlyHighlightAt(s, 15, 43));
  EXPECT_TRUE(ColorsAre(s, 15, 45, 3, 1, 3));

  EXPECT_EQ(TextAt(s, 25, 1, 70), std::string(10, ' ') + "<S> to select new year or month" +
                                      std::string(9, ' ') + "<Enter> to continue ");
  EXPECT_TRUE(ColorsAre(s, 25, 1, 70, 3, 1));
  EXPECT_TRUE(ColorsAre(s, 25, 71, 10, 0, 7));
  EXPECT_FALSE(s.CursorVisible());
}

TEST_F(CalendarScreenTest, TitleIsCentredByItsLength) {
  RunUntilScriptEnds(1991, 9, " 7");
  EXPECT_EQ(TextAt(t.screen, 11, 32, 14), "September 1991");
  EXPECT_EQ(TextAt(t.screen, 11, 31, 1), " ");
}

TEST_F(CalendarScreenTest, AugustNinetyEightFillsSixRows) {
  RunUntilScriptEnds(1998, 8, " 1");
  EXPECT_EQ(TextAt(t.screen, 14, 53, 2), " 1");
  EXPECT_EQ(TextAt(t.screen, 19, 23, 7), "30   31");
  EXPECT_TRUE(OnlyHighlightAt(t.screen, 14, 53));
}

TEST_F(CalendarScreenTest, SelectingMonthsKeepsTheDayText) {
  struct Case {
    const char* day;
    const char* year;
    const char* month;
    std::string title;
    int row, column;  // the highlighted cell, row 0 for none
  };
  const Case cases[] = {
      {"31", "1991", "4", "April 1991", 0, 0},       // a 30-day month has no 31st
      {" 7", "1900", "2", "February 1900", 15, 38},  // Thu 1st: the 7th is a Wednesday
      {" 7", "2000", "2", "February 2000", 15, 28},  // Tue 1st: the 7th is a Monday
      {"29", "1996", "2", "February 1996", 18, 43},  // the leap day, a Thursday
  };
  for (const Case& c : cases) {
    TestMachine fresh;
    fresh.keyboard.Press("s");
    fresh.keyboard.Type(std::string(c.year) + "\r" + c.month + "\r");
    EXPECT_THROW(CalendarScreen(fresh.m, 1991, 3, c.day), ScriptExhausted);
    const int titleColumn = (39 - static_cast<int>(c.title.size())) / 2 + 20;
    EXPECT_EQ(TextAt(fresh.screen, 11, titleColumn, static_cast<int>(c.title.size())), c.title)
        << Dump(fresh.screen);
    EXPECT_TRUE(OnlyHighlightAt(fresh.screen, c.row, c.column)) << c.title << "\n"
                                                                << Dump(fresh.screen);
    // The box was drawn afresh: no prompt is left behind.
    EXPECT_EQ(TextAt(fresh.screen, 12, 21, 37), std::string(37, ' ')) << c.title;
  }
}

TEST_F(CalendarScreenTest, SAsksForYearThenMonth) {
  t.keyboard.Press("S");
  RunUntilScriptEnds(1991, 3, " 7");
  EXPECT_EQ(TextAt(t.screen, 12, 22, 21), "Year (1899 to 2099): ");
  EXPECT_TRUE(ColorsAre(t.screen, 12, 22, 29, 0, 3));
  EXPECT_EQ(TextAt(t.screen, 13, 22, 35), std::string(35, ' '));  // the month sheet is gone
  EXPECT_EQ(TextAt(t.screen, 11, 21, 37), std::string(37, ' '));
  EXPECT_TRUE(ColorsAre(t.screen, 25, 1, 80, 0, 1));
  EXPECT_EQ(RowText(t.screen, 25), std::string(80, ' '));
  EXPECT_TRUE(t.screen.CursorVisible());
  EXPECT_EQ(t.screen.CursorStart(), 7);
  EXPECT_EQ(t.screen.CursorRow(), 12);
  EXPECT_EQ(t.screen.CursorColumn(), 43);
}

TEST_F(CalendarScreenTest, RefusedYearsAndMonthsAreAskedAgain) {
  struct Case {
    const char* typed;  // after S, ending in Enter
    int row;            // where the question is asked again
    int column;
  };
  const Case cases[] = {
      {"1898\r", 12, 43}, {"2100\r", 12, 43},    {"99999\r", 12, 43},    {"abc\r", 12, 43},
      {"\r", 12, 43},     {"2099\r0\r", 13, 39}, {"2099\r13\r", 13, 39},
  };
  for (const Case& c : cases) {
    TestMachine fresh;
    fresh.keyboard.Press("S");
    fresh.keyboard.Type(c.typed);
    EXPECT_THROW(CalendarScreen(fresh.m, 1991, 3, " 7"), ScriptExhausted);
    EXPECT_EQ(TextAt(fresh.screen, c.row, c.column, 8), std::string(8, ' ')) << c.typed;
    EXPECT_EQ(fresh.screen.CursorRow(), c.row) << c.typed;
    EXPECT_EQ(fresh.screen.CursorColumn(), c.column) << c.typed;
    if (c.row == 12) {
      EXPECT_EQ(TextAt(fresh.screen, 13, 22, 17), std::string(17, ' ')) << c.typed;
    } else {
      EXPECT_EQ(TextAt(fresh.screen, 13, 22, 17), "Month (1 to 12): ") << c.typed;
    }
  }
}

TEST_F(CalendarScreenTest, EntryStaysInsideItsEightColumnField) {
  // Typed on: only the first eight characters are taken, the frame at column
  // 58 stays, and the refused entry leaves nothing behind once wiped.
  t.keyboard.Press("S");
  t.keyboard.Type("123456789012345\r");
  RunUntilScriptEnds(1991, 3, " 7");
  EXPECT_EQ(TextAt(t.screen, 12, 22, 36), "Year (1899 to 2099): " + std::string(15, ' '));
  EXPECT_EQ(TextAt(t.screen, 12, 58, 1), "\xB3");
  EXPECT_EQ(t.screen.CursorColumn(), 43);

  TestMachine typed;
  typed.keyboard.Press("S");
  typed.keyboard.Type("20991234567");
  EXPECT_THROW(CalendarScreen(typed.m, 1991, 3, " 7"), ScriptExhausted);
  EXPECT_EQ(TextAt(typed.screen, 12, 43, 15), "20991234       ");
}

TEST_F(CalendarScreenTest, AcceptsTheBoundsAndRoundsTheEntry) {
  struct Case {
    const char* typed;
    std::string title;
  };
  const Case cases[] = {
      {"2099\r12\r", "December 2099"},
      {"1899\r1\r", "January 1899"},
      {" 1998.6\r7.5\r", "August 1999"},  // rounded halves go to the even neighbour
  };
  for (const Case& c : cases) {
    TestMachine fresh;
    fresh.keyboard.Press("S");
    fresh.keyboard.Type(c.typed);
    EXPECT_THROW(CalendarScreen(fresh.m, 1991, 3, " 7"), ScriptExhausted);
    EXPECT_NE(TextAt(fresh.screen, 11, 21, 37).find(c.title), std::string::npos)
        << c.typed << "\n"
        << Dump(fresh.screen);
  }
}

TEST_F(CalendarScreenTest, EscEnterAndUpLeaveAfterAnyNumberOfMonths) {
  for (const std::string& leave : {key::kEsc, key::kEnter, key::kUp}) {
    TestMachine fresh;
    fresh.screen.SetColors(0, 7);
    fresh.screen.ClearScreen();
    fresh.keyboard.Press({"x", key::kDown});  // ignored
    fresh.keyboard.Type("s2000\r2\rS1899\r1\r");
    fresh.keyboard.Press(leave);
    CalendarScreen(fresh.m, 1991, 3, " 7");
    EXPECT_TRUE(fresh.keyboard.Empty());
    for (int row = 10; row <= 21; ++row) {
      EXPECT_EQ(TextAt(fresh.screen, row, 20, 41), std::string(41, ' ')) << row;
      EXPECT_TRUE(ColorsAre(fresh.screen, row, 20, 41, 0, 7)) << row;
    }
    EXPECT_EQ(TextAt(fresh.screen, 25, 65, 13), "<Esc> to exit");
    EXPECT_EQ(TextAt(fresh.screen, 25, 39, 17), "<Enter> to select");
  }
}

}  // namespace
