// The five problem types. A record keeps its type as the word the data file
// and the printed pages use; code that branches on the type parses the word
// once into a ProblemType.
#pragma once

#include <array>
#include <string_view>

#include "records/worksheet_format.h"

enum class ProblemType {
  kUnknown,  // a word no screen of this program writes: a file edited by hand
  kAddition,
  kSubtraction,
  kMultiplication,
  kDivision,
  kComparison,
};

// The stored word of each type, in the order of the Create pull-down.
inline constexpr std::array<std::string_view, 5> kProblemTypeWords = {
    "Addition", "Subtraction", "Multiplication", "Division", "Comparison"};

// The word of a known type; empty for kUnknown.
inline std::string_view ProblemTypeWord(ProblemType type) {
  const auto index = static_cast<std::size_t>(type);
  return index >= 1 && index <= kProblemTypeWords.size() ? kProblemTypeWords[index - 1]
                                                         : std::string_view();
}

// Exactly one of the five words, in its case; anything else is kUnknown.
inline ProblemType ParseProblemType(std::string_view word) {
  for (std::size_t i = 0; i < kProblemTypeWords.size(); ++i) {
    if (word == kProblemTypeWords[i]) return static_cast<ProblemType>(i + 1);
  }
  return ProblemType::kUnknown;
}

inline ProblemType TypeOf(const WorksheetFormat& format) {
  return ParseProblemType(format.problemType);
}
