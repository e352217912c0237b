/*
 * Keeps TextScreen's cursor, colours and cell grid. MoveCursor clamps positions into rows 1..25
 * and columns 1..80, and SetColors masks the colours to their ranges. WriteText feeds each byte
 * through Put, which wraps at column 80 by a pending wrap that the next Put or NewLine completes.
 */
#include "screen/text_screen.h"

#include <algorithm>

void TextScreen::MoveCursor(int row, int column) {
  // Counted before clamping, so row 0 or column 81 is recorded even though the cursor lands on row
  // 1 or column 80.
  if (row < 1 || row > kRows || column < 1 || column > kColumns) ++outOfGrid_;
  lastCellWritten_ = false;
  row_ = std::clamp(row, 1, kRows);
  column_ = std::clamp(column, 1, kColumns);
  pendingWrap_ = false;
  ++version_;
}

void TextScreen::MoveCursor(int row, int column, bool visible, int start, int stop) {
  MoveCursor(row, column);
  cursorVisible_ = visible;
  cursorStart_ = std::clamp(start, 0, 7);
  cursorStop_ = std::clamp(stop, 0, 7);
}

void TextScreen::SetColors(int foreground, int background) {
  // Foreground keeps its low four bits and background its low three, so a background of 9 becomes
  // 1.
  foreground_ = static_cast<std::uint8_t>(foreground & 15);
  background_ = static_cast<std::uint8_t>(background & 7);
}

void TextScreen::NewLine() {
  pendingWrap_ = false;
  lastCellWritten_ = false;
  // On row 25 the row stays, so text after a line end overwrites row 25 from column 1.
  if (row_ < kRows) ++row_;
  column_ = 1;
}

void TextScreen::Put(std::uint8_t character) {
  if (pendingWrap_) NewLine();
  // Set when the last write filled row 25, column 80; the cursor stays there, so this write
  // overwrites that cell and is counted.
  if (lastCellWritten_) ++outOfGrid_;
  cells_[Index(row_, column_)] = Cell{character, foreground_, background_};
  if (column_ < kColumns) {
    ++column_;
  } else if (row_ < kRows) {
    // The PC moves on only when the next character comes, so that a line
    // of exactly 80 characters followed by a line end takes one row.
    pendingWrap_ = true;
  } else {
    lastCellWritten_ = true;
  }
}

void TextScreen::WriteText(std::string_view text, bool lineEnd) {
  for (char c : text) Put(static_cast<std::uint8_t>(c));
  if (lineEnd) NewLine();
  ++version_;
}

void TextScreen::ClearScreen() {
  cells_.fill(Cell{' ', foreground_, background_});
  row_ = 1;
  column_ = 1;
  pendingWrap_ = false;
  lastCellWritten_ = false;
  ++version_;
}
