// The calendar utility: the month sheet of any month from 1899 to 2099.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct Machine;

// Shows the month sheet of the month and runs the calendar's key loop. The
// day whose number equals the value of dayText is highlighted in every month
// shown until the calendar is left.
void CalendarScreen(Machine& m, std::int16_t year, std::int16_t month, const std::string& dayText);

// Gregorian leap years: every fourth, but not the hundredth unless the 400th.
bool IsLeapYear(std::int16_t year);

struct MonthLayoutResult {
  std::int16_t firstWeekday;  // of the 1st: 0 Sunday .. 6 Saturday
  std::int16_t dayCount;
};
// The shape of a month from 1899 on (month 1..12).
MonthLayoutResult MonthLayout(std::int16_t year, std::int16_t month);

// Asks at the row, from column 22, until the typed line's value (rounded) lies
// within lowest..highest; anything else is blanked and asked again.
std::int16_t AskNumberInRange(Machine& m, std::string_view prompt, int row, std::int16_t lowest,
                              std::int16_t highest);
