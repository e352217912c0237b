// The 80x25 colour text screen as an in-memory grid of code page 437 cells.
// Every screen writes here; the terminal only shows a picture of it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

struct Cell {
  std::uint8_t character = ' ';
  std::uint8_t foreground = 7;
  std::uint8_t background = 0;
  bool operator==(const Cell&) const = default;
};

class TextScreen {
 public:
  static constexpr int kRows = 25;
  static constexpr int kColumns = 80;

  // Places the cursor; rows and columns count from 1.
  void MoveCursor(int row, int column);
  // Places the cursor and shows it with the shape of scan lines start..stop
  // (0..7), or hides it.
  void MoveCursor(int row, int column, bool visible, int start = 7, int stop = 7);
  void SetColors(int foreground, int background);
  // Writes at the cursor in the current colours. A text running past column
  // 80 goes on at the next row; nothing ever scrolls: the last cell of row 25
  // can be written, and a line end on row 25 stays there.
  void WriteText(std::string_view text, bool lineEnd = false);
  void ClearScreen();

  int CursorRow() const { return row_; }
  int CursorColumn() const { return column_; }
  bool CursorVisible() const { return cursorVisible_; }
  int CursorStart() const { return cursorStart_; }
  int CursorStop() const { return cursorStop_; }
  int Foreground() const { return foreground_; }
  int Background() const { return background_; }

  const Cell& At(int row, int column) const { return cells_[Index(row, column)]; }
  // Counts every change to cells or cursor, so a display can skip a frame
  // that did not change.
  std::uint64_t Version() const { return version_; }
  // Counts requests that reached past the grid: a cursor placed outside it
  // (and clamped) or a character written after the last cell of row 25 was.
  // Nothing on the screen depends on it; tests watch it.
  std::uint64_t OutOfGrid() const { return outOfGrid_; }

 private:
  static std::size_t Index(int row, int column) {
    return static_cast<std::size_t>((row - 1) * kColumns + (column - 1));
  }
  void Put(std::uint8_t character);
  void NewLine();

  std::array<Cell, kRows * kColumns> cells_{};
  int row_ = 1;
  int column_ = 1;
  bool pendingWrap_ = false;
  std::uint8_t foreground_ = 7;
  std::uint8_t background_ = 0;
  bool cursorVisible_ = false;
  int cursorStart_ = 7;
  int cursorStop_ = 7;
  std::uint64_t version_ = 0;
  bool lastCellWritten_ = false;
  std::uint64_t outOfGrid_ = 0;
};
