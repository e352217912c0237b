// The small text tools that every screen uses: the PC's colours and glyphs by
// name, blanks, trimming, upper case, and writing a coloured text at a place.
#pragma once

#include <string>
#include <string_view>

class TextScreen;

// The 16 colours of the PC text screen by their attribute numbers; the
// backgrounds are the first eight.
namespace pc_color {
inline constexpr int kBlack = 0;
inline constexpr int kBlue = 1;
inline constexpr int kGreen = 2;
inline constexpr int kCyan = 3;
inline constexpr int kRed = 4;
inline constexpr int kMagenta = 5;
inline constexpr int kBrown = 6;
inline constexpr int kLightGrey = 7;
inline constexpr int kDarkGrey = 8;
inline constexpr int kLightBlue = 9;
inline constexpr int kLightGreen = 10;
inline constexpr int kLightCyan = 11;
inline constexpr int kLightRed = 12;
inline constexpr int kLightMagenta = 13;
inline constexpr int kYellow = 14;
inline constexpr int kWhite = 15;
}  // namespace pc_color

// Code page 437 characters that the screens and the printed pages draw.
namespace glyph {
inline constexpr char kArrowUp = '\x18';           // 24
inline constexpr char kArrowDown = '\x19';         // 25
inline constexpr char kArrowRight = '\x1A';        // 26
inline constexpr char kArrowLeft = '\x1B';         // 27
inline constexpr char kBoxVertical = '\xB3';       // 179
inline constexpr char kBoxVerticalLeft = '\xB4';   // 180
inline constexpr char kBoxDownLeft = '\xBF';       // 191
inline constexpr char kBoxUpRight = '\xC0';        // 192
inline constexpr char kBoxUpHorizontal = '\xC1';   // 193
inline constexpr char kBoxVerticalRight = '\xC3';  // 195
inline constexpr char kBoxHorizontal = '\xC4';     // 196
inline constexpr char kBoxUpLeft = '\xD9';         // 217
inline constexpr char kBoxDownRight = '\xDA';      // 218
inline constexpr char kFullBlock = '\xDB';         // 219
inline constexpr char kDivisionSign = '\xF6';      // 246
inline constexpr char kMiddleDot = '\xF9';         // 249
}  // namespace glyph

// `count` blanks; none for a count of 0 or below.
std::string Blanks(int count);
// `count` copies of one character; none for a count of 0 or below.
std::string Repeat(char c, int count);
// The text without blanks at either end.
std::string TrimBlanks(std::string_view text);
// The text with a-z raised to A-Z; every other byte kept.
std::string UpperCase(std::string text);
// Writes text at row, column in the colours given; the colours stay set.
void WriteAt(TextScreen& screen, int row, int column, int foreground, int background,
             std::string_view text);
