// The problems of one print job, drawn by GenerateProblems and read by the
// printing procedures. Tables are indexed [page 0..5][row 0..10][column 0..10]
// and filled from 1.
#pragma once

#include <array>
#include <cstdint>
#include <string>

using ProblemTable = std::array<std::array<std::array<std::int16_t, 11>, 11>, 6>;

struct ProblemSet {
  std::int16_t pageCount = 0;
  std::string operatorSign;  // "+", "-", "x", character 246, or " " for comparison
  // What the random source was seeded with before the problems were drawn:
  // the same format, page count and seed draw the same problems again.
  std::uint64_t seed = 0;
  // 1, 2: numerators; 3, 4: denominators; 5: answer numerator in lowest terms
  // (the ComparisonCode for comparison); 6: answer denominator (1 for
  // comparison). Index 0 is unused.
  std::array<ProblemTable, 7> tables{};
};

// Comparison answers: 1 less, 2 greater, 3 equal; printed "<", ">", "=".
enum ComparisonCode : std::int16_t { kLess = 1, kGreater = 2, kEqual = 3 };
