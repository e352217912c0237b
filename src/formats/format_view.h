// What the format view's box holds: the type, the layout and the picture of
// the two fractions with their ranges. The screen draws these texts into
// its box; `kalvor2 show` prints the same box as lines. Pure: no screen, no
// keyboard.
#pragma once

#include <string>
#include <vector>

#include "records/worksheet_format.h"

// The inside of the box on the screen: rows 9 to 17, columns 6 to 26.
inline constexpr int kViewBoxTop = 9;
inline constexpr int kViewBoxBottom = 17;
inline constexpr int kViewBoxLeft = 6;
inline constexpr int kViewBoxRight = 26;

// One text of the box, in code page 437, written from row, column on; all
// are black on cyan. A later text overwrites an earlier one where they meet,
// and a text may run past the box's right edge.
struct ViewText {
  int row = 0;
  int column = 0;
  std::string text;
};

// The box's texts in the order the screen writes them.
std::vector<ViewText> FormatViewTexts(const WorksheetFormat& format);

// The inside of the box as the screen shows it, one line a row from
// kViewBoxTop, columns kViewBoxLeft to kViewBoxRight, in code page 437
// without trailing blanks.
std::vector<std::string> FormatViewLines(const WorksheetFormat& format);
