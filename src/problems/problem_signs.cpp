#include "problems/problem_signs.h"

#include "records/problem_set.h"
#include "screen/text.h"

namespace {
// The sign of the four arithmetic types, empty for the others.
std::string ArithmeticSign(ProblemType type) {
  switch (type) {
    case ProblemType::kAddition: return "+";
    case ProblemType::kSubtraction: return "-";
    case ProblemType::kMultiplication: return "x";
    case ProblemType::kDivision: return std::string(1, glyph::kDivisionSign);
    default: return {};
  }
}
}  // namespace

std::string WorksheetSign(ProblemType type) {
  return type == ProblemType::kComparison ? " " : ArithmeticSign(type);
}

std::string PictureSign(ProblemType type) {
  return type == ProblemType::kComparison ? "<>" : ArithmeticSign(type);
}

std::string PreviewSign(ProblemType type) {
  return type == ProblemType::kComparison ? "<" : ArithmeticSign(type);
}

std::string ComparisonGlyph(std::int16_t code) {
  if (code == kLess) return "<";
  return code == kGreater ? ">" : "=";
}
