// The drawing routines that every screen shares.
#pragma once

class TextScreen;

// A framed box with its black shadow: frame rows top..top+height, columns
// left..left+width-1; the shadow reaches one row and two columns further.
void DrawBox(TextScreen& screen, int top, int left, int width, int height, int frameColor,
             int boxColor);
// Gives rows top..top+extraRows, columns left..left+width-1 back to the desktop.
void ClearArea(TextScreen& screen, int top, int left, int extraRows, int width);
// The standard hint line on row 25.
void DrawFooterHint(TextScreen& screen);
void BlankFooter(TextScreen& screen);
