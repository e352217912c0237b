// The words of a PDF with their boxes, as poppler reads them: what a reader
// of the printed page sees, and nothing of how the program drew it.
#pragma once

#include <string>
#include <vector>

struct Word {
  std::string text;                       // UTF-8
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // points, y growing down the page
  double Yc() const { return (y0 + y1) / 2; }
  double H() const { return y1 - y0; }
};

using PageWords = std::vector<Word>;

// Every page's words; empty when the file cannot be read as a PDF.
std::vector<PageWords> ReadPdfWords(const std::string& path);
