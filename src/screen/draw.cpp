#include "screen/draw.h"

#include <string>

#include "screen/text_screen.h"

namespace {
constexpr char kVertical = static_cast<char>(179);
constexpr char kHorizontal = static_cast<char>(196);
constexpr char kTopLeft = static_cast<char>(218);
constexpr char kTopRight = static_cast<char>(191);
constexpr char kBottomLeft = static_cast<char>(192);
constexpr char kBottomRight = static_cast<char>(217);
constexpr char kBlock = static_cast<char>(219);

std::string Repeat(char c, int count) {
  return count > 0 ? std::string(static_cast<std::size_t>(count), c) : std::string();
}
}  // namespace

void DrawBox(TextScreen& screen, int top, int left, int width, int height, int frameColor,
             int boxColor) {
  screen.SetColors(7, boxColor);
  for (int row = top; row <= top + height; ++row) {
    screen.MoveCursor(row, left);
    screen.WriteText(Repeat(' ', width));
  }
  screen.SetColors(frameColor, boxColor);
  for (int row = top + 1; row <= top + height - 1; ++row) {
    screen.MoveCursor(row, left);
    screen.WriteText(std::string(1, kVertical), true);
    screen.MoveCursor(row, left + width - 1);
    screen.WriteText(std::string(1, kVertical), true);
  }
  screen.SetColors(0, 7);
  for (int row = top + 1; row <= top + height + 1; ++row) {
    screen.MoveCursor(row, left + width);
    screen.WriteText(std::string(1, kBlock), true);
    screen.MoveCursor(row, left + width + 1);
    screen.WriteText(std::string(1, kBlock), true);
  }
  screen.SetColors(frameColor, boxColor);
  screen.MoveCursor(top, left + 1);
  screen.WriteText(Repeat(kHorizontal, width - 1), true);
  screen.MoveCursor(top + height, left + 1);
  screen.WriteText(Repeat(kHorizontal, width - 1), true);
  screen.SetColors(0, 7);
  screen.MoveCursor(top + height + 1, left + 2);
  screen.WriteText(Repeat(kBlock, width), true);
  screen.SetColors(frameColor, boxColor);
  screen.MoveCursor(top + height, left);
  screen.WriteText(std::string(1, kBottomLeft), true);
  screen.MoveCursor(top, left);
  screen.WriteText(std::string(1, kTopLeft), true);
  screen.MoveCursor(top, left + width - 1);
  screen.WriteText(std::string(1, kTopRight), true);
  screen.MoveCursor(top + height, left + width - 1);
  screen.WriteText(std::string(1, kBottomRight), true);
}

void ClearArea(TextScreen& screen, int top, int left, int extraRows, int width) {
  for (int row = top; row <= top + extraRows; ++row) {
    screen.SetColors(0, 7);
    screen.MoveCursor(row, left);
    screen.WriteText(Repeat(' ', width));
  }
}

void DrawFooterHint(TextScreen& screen) {
  screen.SetColors(3, 1);
  screen.MoveCursor(25, 1);
  std::string hint = "   Arrow keys <";
  hint += static_cast<char>(26);
  hint += ' ';
  hint += static_cast<char>(24);
  hint += ' ';
  hint += static_cast<char>(25);
  hint += "> to move   " + Repeat(' ', 5) + " <Enter> to select" + Repeat(' ', 5) +
          "    <Esc> to exit   ";
  screen.WriteText(hint);
}

void BlankFooter(TextScreen& screen) {
  screen.SetColors(3, 1);
  screen.MoveCursor(25, 1);
  screen.WriteText(Repeat(' ', 78));
  screen.MoveCursor(25, 80);
  screen.WriteText(" ");
}
