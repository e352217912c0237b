/*
 * Maps PC text colours and code page bytes to what curses can draw. ChooseDepth picks a colour
 * depth from the terminal's counts. ColorsOf turns a foreground and background into a pair number,
 * and ColorsOfPair inverts that numbering so the pairs can be defined with the same depth and pair
 * count. NarrowGlyphOf gives each byte a line-drawing letter and an ASCII fallback.
 */
#include "platform/terminal/cell_style.h"

#include <array>

int AnsiColor(int pcColor) {
  // Swaps bits 0 and 2 and keeps bits 1 and 3. For example, PC 1 gives 4, and PC 12 (8|4) gives
  // 8|1 = 9.
  int red = (pcColor & 4) >> 2;
  int blue = (pcColor & 1) << 2;
  return (pcColor & ~5) | red | blue;
}

ColorDepth ChooseDepth(bool hasColors, int colors, int colorPairs) {
  // Eight foregrounds on eight backgrounds need 64 pairs; sixteen on eight need 128.
  if (!hasColors || colors < 8 || colorPairs < 64) return ColorDepth::kNone;
  if (colors >= 16 && colorPairs >= 128) return ColorDepth::kSixteen;
  return ColorDepth::kEight;
}

int PairsNeeded(ColorDepth depth) {
  switch (depth) {
    case ColorDepth::kSixteen: return 16 * 8;
    case ColorDepth::kEight: return 8 * 8;
    case ColorDepth::kNone: break;
  }
  return 0;
}

bool UsesPairZero(ColorDepth depth, int colorPairs) {
  // Pairs run from 0 to colorPairs - 1. With no more than the needed count, and pair 0 kept aside,
  // one pair would be missing, so pair 0 must carry a combination.
  return depth != ColorDepth::kNone && colorPairs <= PairsNeeded(depth);
}

namespace {
int ForegroundSpan(ColorDepth depth) { return depth == ColorDepth::kSixteen ? 16 : 8; }
}  // namespace

CellColors ColorsOf(int foreground, int background, ColorDepth depth, int colorPairs) {
  CellColors out;
  foreground &= 15;
  background &= 7;
  if (depth == ColorDepth::kNone) {
    // Without colours, a bright foreground becomes bold and any non-black background becomes
    // reverse video.
    out.bold = foreground >= 8;
    out.reverse = background != 0;
    return out;
  }
  int fg = depth == ColorDepth::kSixteen ? foreground : foreground & 7;
  out.bold = depth == ColorDepth::kEight && foreground >= 8;
  // For example, at sixteen colours, foreground 14 on background 1 gives 1*16 + 14 = 30. That
  // becomes pair 31, or 30^7 = 25 when pair 0 is in use.
  int index = background * ForegroundSpan(depth) + fg;
  // Pair 0 is fixed to the terminal's defaults: when every pair is needed,
  // light grey on black (index 7) swaps places with index 0.
  if (UsesPairZero(depth, colorPairs)) {
    out.pair = static_cast<short>(index ^ 7);
  } else {
    out.pair = static_cast<short>(index + 1);
  }
  return out;
}

PairColors ColorsOfPair(int pair, ColorDepth depth, int colorPairs) {
  // Undoes ColorsOf. Pair 25 with pair 0 in use is index 30, so at sixteen colours the foreground
  // is 30 % 16 = 14 and the background is 30 / 16 = 1, giving ANSI 11 on 4.
  int index = UsesPairZero(depth, colorPairs) ? pair ^ 7 : pair - 1;
  int span = ForegroundSpan(depth);
  return PairColors{static_cast<short>(AnsiColor(index % span)),
                    static_cast<short>(AnsiColor(index / span))};
}

NarrowGlyph NarrowGlyphOf(std::uint8_t code) {
  // Printable ASCII is itself.
  if (code >= 0x20 && code < 0x7F) return {0, static_cast<char>(code)};
  // The rest: line-drawing letter (VT100 alternate set) and ASCII look-alike.
  static constexpr std::array<NarrowGlyph, 32> kLow = {{
      {0, ' '},   {0, 'o'},   {0, 'o'},   {0, 'v'},   {'`', '*'}, {0, '*'}, {0, '*'}, {'~', 'o'},
      {0, '#'},   {0, 'o'},   {0, '#'},   {0, 'm'},   {0, 'f'},   {0, 'd'}, {0, 'd'}, {0, '*'},
      {0, '>'},   {0, '<'},   {0, '|'},   {0, '!'},   {0, 'P'},   {0, 'S'}, {0, '_'}, {0, '|'},
      {'-', '^'}, {'.', 'v'}, {'+', '>'}, {',', '<'}, {0, 'L'},   {0, '-'}, {0, '^'}, {0, 'v'},
  }};
  // Codes 0-31 index kLow directly, 127 is handled on its own, and 128-255 index kHigh from 128.
  if (code < 0x20) return kLow[code];
  if (code == 0x7F) return {0, '^'};
  static constexpr std::array<NarrowGlyph, 128> kHigh = {{
      // 128: accented letters, currency
      {0, 'C'},
      {0, 'u'},
      {0, 'e'},
      {0, 'a'},
      {0, 'a'},
      {0, 'a'},
      {0, 'a'},
      {0, 'c'},
      {0, 'e'},
      {0, 'e'},
      {0, 'e'},
      {0, 'i'},
      {0, 'i'},
      {0, 'i'},
      {0, 'A'},
      {0, 'A'},
      {0, 'E'},
      {0, 'e'},
      {0, 'E'},
      {0, 'o'},
      {0, 'o'},
      {0, 'o'},
      {0, 'u'},
      {0, 'u'},
      {0, 'y'},
      {0, 'O'},
      {0, 'U'},
      {0, 'c'},
      {'}', 'L'},
      {0, 'Y'},
      {0, 'P'},
      {0, 'f'},
      // 160
      {0, 'a'},
      {0, 'i'},
      {0, 'o'},
      {0, 'u'},
      {0, 'n'},
      {0, 'N'},
      {0, 'a'},
      {0, 'o'},
      {0, '?'},
      {0, '-'},
      {0, '-'},
      {0, '%'},
      {0, '%'},
      {0, '!'},
      {0, '<'},
      {0, '>'},
      // 176: shades, then single and double lines
      {'h', '#'},
      {'a', '#'},
      {'a', '#'},
      {'x', '|'},
      {'u', '+'},
      {'u', '+'},
      {'u', '+'},
      {'k', '+'},
      {'k', '+'},
      {'u', '+'},
      {'x', '|'},
      {'k', '+'},
      {'j', '+'},
      {'j', '+'},
      {'j', '+'},
      {'k', '+'},
      // 192
      {'m', '+'},
      {'v', '+'},
      {'w', '+'},
      {'t', '+'},
      {'q', '-'},
      {'n', '+'},
      {'t', '+'},
      {'t', '+'},
      {'m', '+'},
      {'l', '+'},
      {'v', '+'},
      {'w', '+'},
      {'t', '+'},
      {'q', '='},
      {'n', '+'},
      {'v', '+'},
      // 208
      {'v', '+'},
      {'w', '+'},
      {'w', '+'},
      {'m', '+'},
      {'m', '+'},
      {'l', '+'},
      {'l', '+'},
      {'n', '+'},
      {'n', '+'},
      {'j', '+'},
      {'l', '+'},
      {'0', '#'},
      {'0', '#'},
      {'0', '#'},
      {'0', '#'},
      {'0', '#'},
      // 224: Greek letters and mathematical signs
      {0, 'a'},
      {0, 'B'},
      {0, 'G'},
      {'{', 'p'},
      {0, 'S'},
      {0, 's'},
      {0, 'u'},
      {0, 't'},
      {0, 'F'},
      {0, 'O'},
      {0, 'O'},
      {0, 'd'},
      {0, '8'},
      {0, 'f'},
      {0, 'e'},
      {0, 'n'},
      {0, '='},
      {'g', '+'},
      {'z', '>'},
      {'y', '<'},
      {0, '|'},
      {0, '|'},
      {0, '/'},
      {0, '~'},
      {'f', 'o'},
      {'~', '.'},
      {'~', '.'},
      {0, 'v'},
      {0, 'n'},
      {0, '2'},
      {'0', '#'},
      {0, ' '},
  }};
  // Here code is at least 128, so code - 128 stays within the 128 entries.
  return kHigh[static_cast<std::size_t>(code - 128)];
}

// start and stop are scan lines. From 6 to 7 gives an underline (1); from 0 to 7 gives a block
// (2).
int CursorVisibility(bool visible, int start, int stop) {
  if (!visible) return 0;
  // A cursor of a scan line or two is the underline; anything taller a block.
  return stop - start >= 2 ? 2 : 1;
}
