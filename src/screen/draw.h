// The drawing routines that every screen shares.
#pragma once

#include <string_view>

class TextScreen;

// A framed box with its black shadow: frame rows top..top+height, columns
// left..left+width-1; the shadow reaches one row and two columns further.
void DrawBox(TextScreen& screen, int top, int left, int width, int height, int frameColor,
             int boxColor);
// Gives rows top..top+extraRows, columns left..left+width-1 back to the desktop.
void ClearArea(TextScreen& screen, int top, int left, int extraRows, int width);
// The standard hint line on row 25.
void DrawFooterHint(TextScreen& screen);
// Row 25 in light cyan on blue but for its column 79.
void BlankFooter(TextScreen& screen);
// Row 25 blanked in the colours given, then the text written from column 1;
// the colours stay set.
void FooterLine(TextScreen& screen, int foreground, int background, std::string_view text = {});
// "<Esc> to exit" in the middle of row 25, for screens whose only way out is Esc.
void DrawEscHint(TextScreen& screen);
// "waiting for printer" in the middle of row 25, while bytes go to the printer.
void DrawPrinterWaitLine(TextScreen& screen);
