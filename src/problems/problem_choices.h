// Problems that fit the lesson: like or unlike denominators, proper
// fractions only, no fraction that equals a whole number. The choices speak
// of the two fractions of a problem as they are printed, never of its
// answer. Whether a format can keep them is decided by counting what its
// ranges allow, fraction by fraction, so that an impossible job is refused
// before anything is drawn; drawing then picks each number among the values
// that keep them, never by drawing again until one fits.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "problems/problem_core.h"
#include "records/job_settings.h"
#include "records/worksheet_format.h"

class RandomSource;

// Whether one fraction keeps the choices that concern a fraction alone.
bool FractionKeepsChoices(std::int32_t numerator, std::int32_t denominator,
                          const ProblemChoices& choices);

// Whether the problem as printed keeps the choices: both fractions, and the
// denominators like or unlike as chosen.
bool ProblemKeepsChoices(const DrawnProblem& problem, const ProblemChoices& choices);

// The problems a format may draw under choices, held as tables of what each
// fraction allows, so that counting and drawing cost a pass over the values
// of one or two numbers, never one over all combinations of four.
class ChoiceSpace {
 public:
  ChoiceSpace(const RangeLimits& limits, const ProblemChoices& choices, bool subtraction);

  // How many problems, each number within its range, keep the choices (and,
  // for a "Subtraction", have a positive difference).
  std::uint64_t Count() const;
  // How many fractions of the first (side 1) or the second (side 2) position
  // keep the choices on their own.
  std::uint64_t FractionCount(int side) const;
  // The same as Count, with the positive difference left aside.
  std::uint64_t CountWithoutDifference() const;

  // Whether any problem keeps the choices: Count() above 0, found without
  // counting.
  bool Possible() const;

  // One problem that keeps the choices: the first denominator among those
  // that leave a first fraction with a partner, its numerator among those
  // that have one, then the second denominator and numerator among those
  // that fit the first fraction. Four draws, each value of a step equally
  // likely. Count() must be above 0.
  DrawnProblem Draw(RandomSource& random) const;

 private:
  using Grid = std::array<std::array<bool, 100>, 100>;  // [denominator][numerator]

  bool DenominatorsFit(std::int32_t d1, std::int32_t d2) const;
  // Whether the second fraction n2/d2 may stand behind the first n1/d1.
  bool SecondFits(std::int32_t n1, std::int32_t d1, std::int32_t n2, std::int32_t d2) const;
  // Whether some second fraction with denominator d2 may stand behind n1/d1.
  bool SecondDenominatorFits(std::int32_t n1, std::int32_t d1, std::int32_t d2) const;

  RangeLimits limits_;
  ProblemChoices choices_;
  bool subtraction_;
  Grid first_{};                          // first fractions that keep the choices
  Grid second_{};                         // second fractions that keep the choices
  Grid firstPartnered_{};                 // first fractions that some second fraction may follow
  std::array<bool, 100> anyPartnered_{};  // first denominators with such a fraction
  // The smallest numerator that keeps the choices over each second
  // denominator; 0 when none does.
  std::array<std::int32_t, 100> smallestSecond_{};
};

// Empty when the format's problems can keep the choices; otherwise what
// stands in the way, in a few words that fit the screens' bottom row, e.g.
// "denominators fixed at 3 cannot be unlike". The format must pass
// FormatCanBeDrawn.
std::string ChoicesConflict(const WorksheetFormat& format, const ProblemChoices& choices);
