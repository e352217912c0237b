// A memory canvas that measures its text as the printed sheets are
// measured, in DejaVu Sans through cairo, for the layout checks whose
// outcome depends on widths: how many columns fit, how many sheets a page
// takes, the size of the type, text inside the paper. Header only: the tests
// that use it link the printer ports themselves.
#pragma once

#include <string_view>

#include "platform/printer/pdf_document.h"
#include "records/machine.h"
#include "testkit/memory_canvas.h"

class MeasuredCanvas : public MemoryCanvas {
 public:
  explicit MeasuredCanvas(Paper paper = Paper::kLetter)
      : MemoryCanvas(GeometryFor(paper).width, GeometryFor(paper).height), face_(paper) {}
  double TextWidth(std::string_view utf8, double size, bool bold) override {
    return face_.TextWidth(utf8, size, bold);
  }

 private:
  RecordedCanvas face_;
};

// False where cairo or the font is missing: the printer's canvas then gives
// every glyph one stand-in width, and a layout measured with it proves
// nothing about the printed sheets.
inline bool MeasuresTheRealFace(PageCanvas& canvas) {
  return canvas.TextWidth("1", 10.0, false) != canvas.TextWidth("W", 10.0, false);
}

inline constexpr const char* kNoRealFace = "DejaVu Sans through cairo is not here";
