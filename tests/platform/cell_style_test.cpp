#include "platform/terminal/cell_style.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cwchar>
#include <set>

#include "screen/cp437.h"

namespace {
TEST(CellStyle, PcColoursSwapRedAndBlueForTheTerminal) {
  // PC order: black blue green cyan red magenta brown light-grey, then bright.
  const int kAnsi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  // In each half, PC index 1 becomes 4 and 4 becomes 1, as do 3 and 6; the bright half is the
  // first half plus 8.
  for (int pc = 0; pc < 16; ++pc) EXPECT_EQ(AnsiColor(pc), kAnsi[pc]) << pc;
}

TEST(CellStyle, DepthFollowsColoursAndPairs) {
  // The pair counts bracket 128, which is 16 foregrounds on 8 backgrounds, and 64, which is 8 on
  // 8. So 256 pairs or more give sixteen colours, 64 give eight, and 32 give none.
  EXPECT_EQ(ChooseDepth(true, 256, 65536), ColorDepth::kSixteen);
  EXPECT_EQ(ChooseDepth(true, 16, 256), ColorDepth::kSixteen);
  EXPECT_EQ(ChooseDepth(true, 8, 64), ColorDepth::kEight);
  EXPECT_EQ(ChooseDepth(true, 16, 64), ColorDepth::kEight);
  EXPECT_EQ(ChooseDepth(true, 8, 32), ColorDepth::kNone);
  EXPECT_EQ(ChooseDepth(false, 0, 0), ColorDepth::kNone);
}

// Every colour combination gets its own pair, and the pair set up for it
// carries the right terminal colours.
void CheckPairs(ColorDepth depth, int colorPairs) {
  // With sixteen colours each of the 128 combinations must get a distinct pair. With eight, a
  // bright foreground shares its dim colour's pair, so only the dim ones are counted.
  std::set<int> seen;
  for (int bg = 0; bg < 8; ++bg) {
    for (int fg = 0; fg < 16; ++fg) {
      CellColors colors = ColorsOf(fg, bg, depth, colorPairs);
      EXPECT_GE(colors.pair, 0);
      EXPECT_LT(colors.pair, colorPairs);
      EXPECT_FALSE(colors.reverse);
      bool bright = fg >= 8;
      if (depth == ColorDepth::kSixteen) {
        EXPECT_FALSE(colors.bold);
        EXPECT_TRUE(seen.insert(colors.pair).second) << fg << " on " << bg;
      } else {
        EXPECT_EQ(colors.bold, bright);
        if (!bright) {
          EXPECT_TRUE(seen.insert(colors.pair).second) << fg << " on " << bg;
        }
      }
      // With eight colours a bright foreground shows as its dim colour plus bold: 12 shows as 4.
      int shownFg = depth == ColorDepth::kSixteen ? fg : fg & 7;
      // Pair 0 is never looked up through ColorsOfPair. It is accepted only for grey 7 on black
      // and only when UsesPairZero allows it: with 64 pairs, 64 combinations fill 0..63, so one of
      // them must take pair 0.
      if (colors.pair == 0) {
        EXPECT_TRUE(UsesPairZero(depth, colorPairs));
        EXPECT_EQ(shownFg, 7);
        EXPECT_EQ(bg, 0);
        continue;
      }
      PairColors pair = ColorsOfPair(colors.pair, depth, colorPairs);
      EXPECT_EQ(pair.foreground, AnsiColor(shownFg)) << fg << " on " << bg;
      EXPECT_EQ(pair.background, AnsiColor(bg)) << fg << " on " << bg;
    }
  }
}

TEST(CellStyle, SixteenColoursWithPairsToSpare) { CheckPairs(ColorDepth::kSixteen, 65536); }
TEST(CellStyle, SixteenColoursWithExactlyEnoughPairs) { CheckPairs(ColorDepth::kSixteen, 128); }
TEST(CellStyle, EightColoursShowBrightAsBold) { CheckPairs(ColorDepth::kEight, 256); }
TEST(CellStyle, EightColoursWithSixtyFourPairsUsePairZero) { CheckPairs(ColorDepth::kEight, 64); }

TEST(CellStyle, WithoutColoursBoxesShowReversed) {
  // Without colour, a nonzero background shows as reversed and a bright foreground (15) as bold.
  EXPECT_TRUE(ColorsOf(0, 3, ColorDepth::kNone, 0).reverse);
  EXPECT_FALSE(ColorsOf(7, 0, ColorDepth::kNone, 0).reverse);
  EXPECT_TRUE(ColorsOf(15, 1, ColorDepth::kNone, 0).bold);
}

TEST(CellStyle, NarrowGlyphsArePrintableAndLinesUseTheLineDrawingSet) {
  for (int code = 0; code < 256; ++code) {
    NarrowGlyph g = NarrowGlyphOf(static_cast<std::uint8_t>(code));
    // Every code from 0 to 255 must map to printable ASCII, 0x20 to 0x7E.
    EXPECT_GE(g.ascii, 0x20) << code;
    EXPECT_LT(g.ascii, 0x7F) << code;
    // "?" would look like a glyph that could not be shown.
    if (code != '?' && code != 168) {
      EXPECT_NE(g.ascii, '?') << code;
    }
  }
  struct Case {
    int code;
    char lineDrawing;
  };
  // lineDrawing is the character sent in the terminal's line-drawing set, and 0 for a glyph such
  // as "A" that has a plain ASCII form.
  const Case kCases[] = {{179, 'x'}, {196, 'q'}, {218, 'l'}, {191, 'k'}, {192, 'm'},
                         {217, 'j'}, {193, 'v'}, {219, '0'}, {24, '-'},  {25, '.'},
                         {26, '+'},  {27, ','},  {205, 'q'}, {186, 'x'}, {249, '~'}};
  for (const Case& c : kCases) {
    EXPECT_EQ(NarrowGlyphOf(static_cast<std::uint8_t>(c.code)).lineDrawing, c.lineDrawing)
        << c.code;
  }
  EXPECT_EQ(NarrowGlyphOf('A').ascii, 'A');
  EXPECT_EQ(NarrowGlyphOf('A').lineDrawing, 0);
}

TEST(CellStyle, EveryGlyphTakesOneColumnInAUtf8Locale) {
  // A glyph two columns wide would push the rest of its row to the right.
  const char* previous = std::setlocale(LC_CTYPE, nullptr);
  // The string returned by setlocale may be overwritten by the next call, so it is copied before
  // the locale is changed and restored at the end for the tests that follow.
  std::string saved = previous != nullptr ? previous : "C";
  ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
  for (int code = 0; code < 256; ++code) {
    auto glyph = static_cast<wchar_t>(Cp437ToUnicode(static_cast<std::uint8_t>(code)));
    EXPECT_EQ(wcwidth(glyph), 1) << code;
  }
  std::setlocale(LC_CTYPE, saved.c_str());
}

TEST(CellStyle, CursorShapes) {
  // A hidden cursor gives 0; shape arguments 7,7 and 6,7 give 1, and 0,7 gives 2.
  EXPECT_EQ(CursorVisibility(false, 0, 7), 0);
  EXPECT_EQ(CursorVisibility(true, 7, 7), 1);
  EXPECT_EQ(CursorVisibility(true, 6, 7), 1);
  EXPECT_EQ(CursorVisibility(true, 0, 7), 2);
}
}  // namespace
