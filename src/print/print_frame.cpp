#include "print/print_frame.h"

#include "machine.h"
#include "screen/draw.h"

void ShowPrintWorksheetsPrompt(Machine& m, int top, int left, int width, int height,
                               int frameColor, int boxColor) {
  DrawBox(m.screen, top, left, width, height, frameColor, boxColor);
}

void ClosePrintArea(Machine&, std::int16_t) {}
