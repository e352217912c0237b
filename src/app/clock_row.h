// The date and the clock on the title row, taken apart from the clock's
// "mm-dd-yyyy" and "hh:mm:ss" texts afresh on every poll of the menu bar.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct Machine;

struct MenuDate {
  std::int16_t monthNumber = 0;
  std::string monthName;  // empty for a month number outside 1..12
  std::string dayText;    // " 7"
  std::string yearText;   // "1991"
};

MenuDate ReadMenuDate(std::string_view dateText);
// "March 7 1991".
std::string DateLine(const MenuDate& date);
// " 1:05 pm ", " 12:15 am ".
std::string ClockLine(std::string_view timeText);

// Reads the clock and brings row 1 up to date; returns the date it showed.
MenuDate RefreshDateAndClock(Machine& m);
