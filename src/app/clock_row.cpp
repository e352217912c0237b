#include "app/clock_row.h"

#include <array>

#include "records/machine.h"
#include "screen/number_text.h"
#include "screen/text.h"
#include "screen/text_screen.h"

namespace {
// A piece of the clock's text; short texts from a broken clock give empty
// pieces rather than reading past their end.
std::string_view Piece(std::string_view text, std::size_t start, std::size_t length) {
  if (start >= text.size()) return {};
  return text.substr(start, length);
}

// The value of at most two digits always fits; the clamp only keeps a
// malformed clock text from producing a nonsense number.
std::int16_t SmallValue(std::string_view text) {
  double value = NumericValue(text);
  if (!(value > -100.0 && value < 100.0)) return 0;
  return static_cast<std::int16_t>(value);
}

// Writes the text at row 1 in the title colours, unless the grid already
// shows exactly that: the bar refreshes the row several times a second, and
// a frame that did not change should not reach the terminal at all.
void WriteTitleText(TextScreen& screen, int column, const std::string& text) {
  bool same = true;
  for (std::size_t i = 0; i < text.size() && same; ++i) {
    const Cell& cell = screen.At(1, column + static_cast<int>(i));
    same = cell.character == static_cast<std::uint8_t>(text[i]) &&
           cell.foreground == pc_color::kCyan && cell.background == pc_color::kBlue;
  }
  if (same) return;
  screen.SetColors(pc_color::kCyan, pc_color::kBlue);
  screen.MoveCursor(1, column);
  screen.WriteText(text);
}

std::string PaddedTo(std::string text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}
}  // namespace

MenuDate ReadMenuDate(std::string_view dateText) {
  static const std::array<const char*, 12> kMonthNames = {
      "January", "February", "March",     "April",   "May",      "June",
      "July",    "August",   "September", "October", "November", "December"};
  MenuDate date;
  date.monthNumber = SmallValue(Piece(dateText, 0, 2));
  if (date.monthNumber >= 1 && date.monthNumber <= 12) {
    date.monthName = kMonthNames[static_cast<std::size_t>(date.monthNumber - 1)];
  }
  date.dayText = NumberText(SmallValue(Piece(dateText, 3, 2)));
  date.yearText = dateText.size() >= 4 ? std::string(dateText.substr(dateText.size() - 4))
                                       : std::string(dateText);
  return date;
}

std::string DateLine(const MenuDate& date) {
  return date.monthName + date.dayText + " " + date.yearText;
}

std::string ClockLine(std::string_view timeText) {
  int hour = SmallValue(Piece(timeText, 0, 2));
  int twelveHour = hour - 12;
  if (twelveHour == -12) {
    twelveHour = 12;
  } else if (twelveHour <= 0) {
    twelveHour += 12;
  }
  const char* suffix = hour < 12 ? " am " : " pm ";
  return NumberText(twelveHour) + std::string(Piece(timeText, 2, 3)) + suffix;
}

MenuDate RefreshDateAndClock(Machine& m) {
  MenuDate date = ReadMenuDate(m.clock.DateText());
  // The date is padded to the title (column 32) and the clock to the end of
  // the row, so that a shorter text (April 1 after March 31, 1 pm after
  // 12 pm) leaves no digits of the longer one behind.
  WriteTitleText(m.screen, 2, PaddedTo(DateLine(date), 30));
  WriteTitleText(m.screen, 71, PaddedTo(ClockLine(m.clock.TimeText()), 10));
  return date;
}
