/*
 * Turns a sign kind or problem type into the text each output style writes. SignText holds the one
 * table of styles; OperationSign maps the four arithmetic types to their sign, and OperationText
 * joins the two. The worksheet, picture and preview signs all use the printed style and differ
 * only in what stands for "Comparison".
 */
#include "problems/problem_signs.h"

#include "records/problem_set.h"
#include "screen/text.h"

// Only the typeset style uses the Unicode minus; the printed style writes times as "x" and
// division as the glyph byte, while the typed and typeset styles use the Unicode signs.
std::string SignText(SignKind sign, SignStyle style) {
  switch (sign) {
    case SignKind::kPlus: return "+";
    case SignKind::kMinus: return style == SignStyle::kTypeset ? "\u2212" : "-";
    case SignKind::kTimes:
      if (style == SignStyle::kTex) return "\\times";
      return style == SignStyle::kPrinted ? "x" : "\u00D7";
    case SignKind::kDivide:
      if (style == SignStyle::kTex) return "\\div";
      return style == SignStyle::kPrinted ? std::string(1, glyph::kDivisionSign) : "\u00F7";
    case SignKind::kUnknown: return "?";
    case SignKind::kLess: return "<";
    case SignKind::kGreater: return ">";
    case SignKind::kEqual: return "=";
  }
  // Reached only for a value outside the listed enumerators, since every case returns.
  return "?";
}

std::optional<SignKind> OperationSign(ProblemType type) {
  switch (type) {
    case ProblemType::kAddition: return SignKind::kPlus;
    case ProblemType::kSubtraction: return SignKind::kMinus;
    case ProblemType::kMultiplication: return SignKind::kTimes;
    case ProblemType::kDivision: return SignKind::kDivide;
    default: return std::nullopt;
  }
}

std::string OperationText(ProblemType type, SignStyle style) {
  const std::optional<SignKind> sign = OperationSign(type);
  return sign ? SignText(*sign, style) : std::string();
}

namespace {
std::string ArithmeticSign(ProblemType type) { return OperationText(type, SignStyle::kPrinted); }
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

// Any code other than kLess or kGreater gives "=", not only kEqual.
std::string ComparisonGlyph(std::int16_t code) {
  if (code == kLess) return "<";
  return code == kGreater ? ">" : "=";
}
