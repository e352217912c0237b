// The signs a problem shows between its two fractions and in its working,
// the one table of them for every place that shows one: the screens, the
// printer's pages, the typeset pages and the export's questions.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "records/problem_type.h"

enum class SignKind {
  kPlus,
  kMinus,
  kTimes,
  kDivide,
  kUnknown,  // the place where the pupil writes <, = or >
  kLess,
  kGreater,
  kEqual,
};

// How a sign is written: on the printer's pages and the screens (code page
// 437: "x" for times, byte 246 for the division sign), on a typeset page
// (Unicode's minus, multiplication and division signs), in a text a pupil
// reads and answers by typing (the keyboard's "-", Unicode's multiplication
// and division signs), or in TeX for a platform that typesets it ("\times",
// "\div").
enum class SignStyle { kPrinted, kTypeset, kTyped, kTex };

std::string SignText(SignKind sign, SignStyle style);

// The operation of the four arithmetic types; none for "Comparison" and an
// unknown type.
std::optional<SignKind> OperationSign(ProblemType type);
// The operation's sign in the style; empty where OperationSign has none.
std::string OperationText(ProblemType type, SignStyle style);

// On the printed worksheet (ProblemSet::operatorSign): "+", "-", "x", the
// division sign, or one blank for "Comparison", where the pupil writes the
// sign. Empty for an unknown type.
std::string WorksheetSign(ProblemType type);
// In the problem picture of the Create flow, its range editor and the format
// view: as on the worksheet, but "<>" for "Comparison".
std::string PictureSign(ProblemType type);
// In the miniature page of the layout input: "<" stands for "Comparison".
std::string PreviewSign(ProblemType type);
// The answer of a comparison (a ComparisonCode): "<", ">" or "=".
std::string ComparisonGlyph(std::int16_t code);
