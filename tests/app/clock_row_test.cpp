/*
 * Checks the two texts of the clock row. ClockLine turns an "HH:MM:SS" time into a padded
 * twelve-hour form without seconds, showing hour 00 as 12 am and hour 12 as pm. ReadMenuDate
 * splits an "MM-DD-YYYY" date into the parts that DateLine joins. The last test pins what bad
 * months and empty or short texts return.
 */
#include "app/clock_row.h"

#include <gtest/gtest.h>

namespace {
TEST(ClockLine, TwelveHourForms) {
  struct Case {
    const char* time;
    const char* shown;
  };
  const Case cases[] = {
      {"00:15:00", " 12:15 am "}, {"00:00:59", " 12:00 am "}, {"01:05:00", " 1:05 am "},
      {"09:59:59", " 9:59 am "},  {"11:59:00", " 11:59 am "}, {"12:00:00", " 12:00 pm "},
      {"12:30:00", " 12:30 pm "}, {"13:05:00", " 1:05 pm "},  {"19:05:10", " 7:05 pm "},
      {"23:59:59", " 11:59 pm "},
  };
  for (const Case& c : cases) EXPECT_EQ(ClockLine(c.time), c.shown) << c.time;
}

TEST(DateLine, MonthNameDayAndYear) {
  struct Case {
    const char* date;
    const char* shown;
    int month;
    const char* dayText;
    const char* yearText;
  };
  const Case cases[] = {
      {"03-07-1991", "March 7 1991", 3, " 7", "1991"},
      {"01-01-2000", "January 1 2000", 1, " 1", "2000"},
      {"09-30-2026", "September 30 2026", 9, " 30", "2026"},
      {"12-31-1899", "December 31 1899", 12, " 31", "1899"},
  };
  for (const Case& c : cases) {
    MenuDate date = ReadMenuDate(c.date);
    EXPECT_EQ(DateLine(date), c.shown) << c.date;
    EXPECT_EQ(date.monthNumber, c.month) << c.date;
    EXPECT_EQ(date.dayText, c.dayText) << c.date;
    EXPECT_EQ(date.yearText, c.yearText) << c.date;
  }
}

TEST(DateLine, MalformedClockTextsDoNotCrash) {
  EXPECT_EQ(ReadMenuDate("13-01-1991").monthName, "");
  EXPECT_EQ(ReadMenuDate("").monthNumber, 0);
  // An empty time still gives hour 12 am, with no minutes part.
  EXPECT_EQ(ClockLine(""), " 12 am ");
  EXPECT_EQ(ClockLine("7"), " 7 am ");
}
}  // namespace
