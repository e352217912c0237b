/*
 * Small text helpers for padding, trimming and ASCII upper case, plus WriteAt, which sets colours,
 * then places the cursor, then writes, so the text lands at the given cell in the given colours.
 */
#include "screen/text.h"

#include "screen/text_screen.h"

std::string Blanks(int count) { return Repeat(' ', count); }

std::string Repeat(char c, int count) {
  // A zero or negative count gives an empty string instead of turning a negative int into a huge
  // size_t.
  return count > 0 ? std::string(static_cast<std::size_t>(count), c) : std::string();
}

std::string TrimBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  // Only the space byte counts as a blank; an empty or all-blank text returns empty.
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

std::string UpperCase(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

void WriteAt(TextScreen& screen, int row, int column, int foreground, int background,
             std::string_view text) {
  screen.SetColors(foreground, background);
  screen.MoveCursor(row, column);
  screen.WriteText(text);
}
