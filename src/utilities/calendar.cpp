#include "utilities/calendar.h"

#include "machine.h"

void CalendarScreen(Machine&, std::int16_t, std::int16_t, const std::string&) {}
