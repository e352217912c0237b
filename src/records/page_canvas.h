// The seam of typeset pages, apart from the Machine: the layout of typeset/
// needs a canvas and nothing else of the outside world. The PDF and CUPS
// printers hand one out through PrinterPort::Canvas (records/machine.h).
#pragma once

#include <string_view>

// A sheet of paper to typeset on, in points (1/72 inch) from its top left
// corner: text in the program's proportional face, rules and boxes. Drawing
// never fails; what is drawn goes to the printer when its job ends.
class PageCanvas {
 public:
  virtual ~PageCanvas() = default;
  virtual double PageWidth() = 0;
  virtual double PageHeight() = 0;
  // Starts the next sheet; everything drawn until the next call is on it.
  virtual void NewPage() = 0;
  // How far the text advances at that size (points) in the regular or bold face.
  virtual double TextWidth(std::string_view utf8, double size, bool bold) = 0;
  // Sets the text with the left end of its baseline at (x, baseline).
  virtual void Text(double x, double baseline, std::string_view utf8, double size, bool bold) = 0;
  // A filled bar: fraction bars and rules.
  virtual void Rule(double x, double top, double width, double thickness) = 0;
  // An outlined rectangle: the box a pupil writes a missing number in.
  virtual void Box(double x, double top, double width, double height, double line) = 0;
};
