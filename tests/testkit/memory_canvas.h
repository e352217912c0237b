// A page canvas in memory: every text, rule and box drawn, sheet by sheet.
// Text advances 0.6 of its size per character, about the width of the
// digits of the proportional face.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "records/page_canvas.h"

// One drawn text, with its left x, its baseline, its size and its weight, as passed to Text.
struct DrawnText {
  double x;
  double baseline;
  std::string text;
  double size;
  bool bold;
};
// A rule or box position. For a rule, height holds the rule's thickness.
struct DrawnShape {
  double x;
  double top;
  double width;
  double height;
};
// Everything drawn on one sheet, split by kind, each kind in drawing order.
struct DrawnSheet {
  std::vector<DrawnText> texts;
  std::vector<DrawnShape> rules;
  std::vector<DrawnShape> boxes;
};

class MemoryCanvas : public PageCanvas {
 public:
  explicit MemoryCanvas(double width = 612.0, double height = 792.0)
      : width_(width), height_(height) {}
  double PageWidth() override { return width_; }
  double PageHeight() override { return height_; }
  void NewPage() override { sheets.emplace_back(); }
  // Counts only UTF-8 lead bytes, so a multi-byte character such as "≈" advances like one
  // character. At size 10, "≈ 1" measures 0.6 × 10 × 3 = 18.
  double TextWidth(std::string_view utf8, double size, bool) override {
    double characters = 0;
    for (char c : utf8) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return 0.6 * size * characters;
  }
  void Text(double x, double baseline, std::string_view utf8, double size, bool bold) override {
    Current().texts.push_back({x, baseline, std::string(utf8), size, bold});
  }
  void Rule(double x, double top, double width, double thickness) override {
    Current().rules.push_back({x, top, width, thickness});
  }
  // The last argument is not recorded, so only the box's position and size can be checked.
  void Box(double x, double top, double width, double height, double) override {
    Current().boxes.push_back({x, top, width, height});
  }

  std::vector<DrawnSheet> sheets;

 private:
  // Drawing before any NewPage opens the first sheet, so a job that never calls NewPage still
  // records one sheet.
  DrawnSheet& Current() {
    if (sheets.empty()) sheets.emplace_back();
    return sheets.back();
  }
  double width_;
  double height_;
};
