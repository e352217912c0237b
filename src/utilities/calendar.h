#pragma once

#include <cstdint>
#include <string>

struct Machine;

// Shows the month sheet of the month and runs the calendar's key loop.
void CalendarScreen(Machine& m, std::int16_t year, std::int16_t month, const std::string& dayText);
