/*
 * Draws a month sheet in a box and runs the calendar's key loop, in which S asks for a new year
 * and month. MonthLayout finds the weekday of the 1st by counting weekday shifts from 1 January
 * 1899, and DrawMonth turns that into the starting column of the day grid. CalendarScreen reads
 * the day to highlight once, so it stays lit through every month shown until the calendar is left.
 */
#include "utilities/calendar.h"

#include <array>
#include <cmath>

#include "records/machine.h"
#include "screen/draw.h"
#include "screen/keys.h"
#include "screen/line_entry.h"
#include "screen/number_text.h"
#include "screen/text.h"
#include "screen/text_screen.h"

namespace {
// February as in a common year; MonthLayout adds the leap day.
constexpr std::array<std::int16_t, 12> kDaysInMonth = {31, 28, 31, 30, 31, 30,
                                                       31, 31, 30, 31, 30, 31};

void DrawMonth(Machine& m, std::int16_t year, std::int16_t month, double highlightedDay) {
  // Indexed by month - 1 with at(), so a month outside 1..12 throws std::out_of_range.
  static const std::array<const char*, 12> kMonthNames = {
      "January", "February", "March",     "April",   "May",      "June",
      "July",    "August",   "September", "October", "November", "December"};
  TextScreen& screen = m.screen;
  DrawBox(screen, 10, 20, 39, 10, pc_color::kBlue, pc_color::kCyan);
  const MonthLayoutResult layout = MonthLayout(year, month);
  const std::string title =
      std::string(kMonthNames.at(static_cast<std::size_t>(month - 1))) + NumberText(year);

  screen.MoveCursor(11, 22, false);
  screen.WriteText(Blanks(35));
  screen.MoveCursor(12, 22);
  screen.WriteText(Blanks(35));

  screen.SetColors(pc_color::kBlack, pc_color::kCyan);
  // Centres the title in the box, which is 39 columns wide and starts at column 20.
  screen.MoveCursor(11, (39 - static_cast<int>(title.size())) / 2 + 20);
  screen.WriteText(title);

  screen.SetColors(pc_color::kRed, pc_color::kCyan);
  screen.MoveCursor(13, 23);
  screen.WriteText("Su    M   Tu    W   Th    F   Sa");

  // Each day takes five columns (two digits, three blanks), matching the header's spacing; the 1st
  // starts five columns further right for each weekday after Sunday.
  int row = 14;
  screen.MoveCursor(row, 23 + 5 * layout.firstWeekday);
  for (int day = 1; day <= layout.dayCount; ++day) {
    std::string number = std::to_string(day);
    if (number.size() < 2) number.insert(0, 1, ' ');
    // The highlighted day is compared as a double, so a non-integral or zero value lights no day.
    if (day == highlightedDay) {
      screen.SetColors(pc_color::kCyan, pc_color::kBlue);
    } else {
      screen.SetColors(pc_color::kBlue, pc_color::kCyan);
    }
    screen.WriteText(number);
    screen.SetColors(pc_color::kBlue, pc_color::kCyan);
    screen.WriteText("   ");
    // Wraps after Saturday: a Saturday starts at 53 and leaves the cursor at 58, while a Friday
    // leaves it exactly at 53, which does not wrap.
    if (screen.CursorColumn() > 53) screen.MoveCursor(++row, 23);
  }

  WriteAt(screen, 25, 1, pc_color::kCyan, pc_color::kBlue,
          Blanks(10) + "<S> to select new year or month" + Blanks(5) + "    <Enter> to continue ");
}
}  // namespace

bool IsLeapYear(std::int16_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

MonthLayoutResult MonthLayout(std::int16_t year, std::int16_t month) {
  // Counting from Sunday, 1 January 1899: a common year moves the weekday of
  // a date by one, a leap year by two.
  int sum = 0;
  // For example 1900 January: 1899 is a common year, so the sum is 1 and the 1st is a Monday; a
  // year before 1899 adds nothing and gives Sunday.
  for (int y = 1899; y < year; ++y) sum += IsLeapYear(static_cast<std::int16_t>(y)) ? 2 : 1;
  for (int mo = 1; mo < month; ++mo) sum += kDaysInMonth.at(static_cast<std::size_t>(mo - 1));
  std::int16_t days = kDaysInMonth.at(static_cast<std::size_t>(month - 1));
  if (IsLeapYear(year)) {
    // The leap day moves only the months after February.
    if (month > 2) ++sum;
    if (month == 2) days = 29;
  }
  return {static_cast<std::int16_t>(sum % 7), days};
}

std::int16_t AskNumberInRange(Machine& m, std::string_view prompt, int row, std::int16_t lowest,
                              std::int16_t highest) {
  constexpr int kEntryWidth = 8;
  TextScreen& screen = m.screen;
  screen.SetColors(pc_color::kBlack, pc_color::kCyan);
  screen.MoveCursor(row, 22, true, 7, 7);
  screen.WriteText(prompt);
  // The entry field starts right after the prompt, so prompts of different lengths keep their
  // answers beside them.
  const int entryColumn = screen.CursorColumn();
  for (;;) {
    screen.SetColors(pc_color::kBlack, pc_color::kCyan);
    screen.MoveCursor(row, entryColumn);
    screen.WriteText(Blanks(kEntryWidth));
    screen.MoveCursor(row, entryColumn);
    // Typing stops at the end of the eight-character field, so the entry
    // stays inside the box and a refused one is wiped whole by the blanks
    // above. A value too large for 16 bits is simply out of range here, not
    // an overflow: the question is asked again like for any other refusal.
    const double value = std::nearbyint(NumericValue(LineEntry(m, kEntryWidth)));
    // A value that is not a number fails both comparisons and is asked for again.
    if (value >= lowest && value <= highest) return static_cast<std::int16_t>(value);
  }
}

void CalendarScreen(Machine& m, std::int16_t year, std::int16_t month, const std::string& dayText) {
  TextScreen& screen = m.screen;
  const double highlightedDay = NumericValue(dayText);
  DrawMonth(m, year, month, highlightedDay);
  for (;;) {
    const std::string k = key::Upper(m.keyboard.ReadKey());
    // The key is uppercased, so a lowercase s also selects.
    if (k == "S") {
      FooterLine(screen, pc_color::kBlack, pc_color::kBlue);
      DrawBox(screen, 10, 20, 39, 10, pc_color::kBlue, pc_color::kCyan);
      // Year first, then month, on rows 12 and 13 of the freshly drawn box; the highlighted day
      // carries over to the new month.
      year = AskNumberInRange(m, "Year (1899 to 2099): ", 12, 1899, 2099);
      month = AskNumberInRange(m, "Month (1 to 12): ", 13, 1, 12);
      DrawMonth(m, year, month, highlightedDay);
    } else if (k == key::kEsc || k == key::kEnter || k == key::kUp) {
      ClearArea(screen, 10, 20, 11, 41);
      DrawFooterHint(screen);
      return;
    }
  }
}
