// How a cell of the PC screen is shown on a terminal: which colour pair and
// attributes its colours take, and which stand-in its glyph takes where the
// terminal cannot show Unicode. Pure, so the mapping can be checked with
// tables; terminal.cpp applies it.
#pragma once

#include <cstdint>

// The PC numbers blue as 1 and red as 4; the terminal (ANSI) the other way
// round. Bit 3, brightness, is kept.
int AnsiColor(int pcColor);

enum class ColorDepth { kNone, kEight, kSixteen };

// What the terminal's colour and pair counts allow.
ColorDepth ChooseDepth(bool hasColors, int colors, int colorPairs);

struct CellColors {
  short pair = 0;        // 0: the terminal's default pair
  bool bold = false;     // bright foreground where only eight colours exist
  bool reverse = false;  // stands in for a background without colours
};

// The pair of a foreground (0-15) on a background (0-7). With fewer pairs
// than needed, light grey on black takes pair 0, which the terminal is told
// to paint that way.
CellColors ColorsOf(int foreground, int background, ColorDepth depth, int colorPairs);

// The foreground and background (ANSI numbers) of a pair made by ColorsOf,
// for setting the pairs up once.
struct PairColors {
  short foreground;
  short background;
};
// The number of pairs ColorsOf hands out, pair 0 not counted when it is used.
int PairsNeeded(ColorDepth depth);
bool UsesPairZero(ColorDepth depth, int colorPairs);
PairColors ColorsOfPair(int pair, ColorDepth depth, int colorPairs);

// A glyph's stand-in where the terminal takes no Unicode: an entry of the
// terminal's line-drawing set (its VT100 letter, e.g. 'q' for a horizontal
// line) when one looks like it, and a printable ASCII character always.
struct NarrowGlyph {
  char lineDrawing;  // 0: none
  char ascii;
};
NarrowGlyph NarrowGlyphOf(std::uint8_t code);

// The cursor as far as curses can show it: 0 hidden, 1 underline, 2 block.
int CursorVisibility(bool visible, int start, int stop);
