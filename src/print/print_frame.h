// The frame that worksheet and answer printing share on the screen.
#pragma once

#include <cstdint>

struct Machine;

// The turn-on-printer prompt box; the caller then reads Enter or Esc.
void ShowPrintWorksheetsPrompt(Machine& m, int top, int left, int width, int height,
                               int frameColor, int boxColor);
// Gives the area of the print boxes back to the screen below them.
void ClosePrintArea(Machine& m, std::int16_t printOrigin);
