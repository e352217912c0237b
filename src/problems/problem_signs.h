// The signs a problem type shows between its two fractions, one function for
// each place that shows one.
#pragma once

#include <cstdint>
#include <string>

#include "records/problem_type.h"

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
