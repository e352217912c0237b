/*
 * Decides which fractions and problems keep the lesson choices, and draws among them without
 * retrying. ChoiceSpace's constructor fills boolean tables indexed by denominator and numerator:
 * first and second fractions that keep the choices, the smallest second numerator per denominator,
 * and which first fractions have any possible partner. Counting, Possible and Draw then read those
 * tables. ChoicesConflict builds a space and turns the first empty count into bottom-row words.
 */
#include "problems/problem_choices.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "records/machine.h"
#include "records/problem_type.h"

namespace {
std::size_t At(std::int32_t value) { return static_cast<std::size_t>(value); }

// "3" for a range of one value, "2-9" otherwise.
std::string RangeWords(std::int32_t lo, std::int32_t hi) {
  return lo == hi ? std::to_string(lo) : std::to_string(lo) + "-" + std::to_string(hi);
}
}  // namespace

bool FractionKeepsChoices(std::int32_t numerator, std::int32_t denominator,
                          const ProblemChoices& choices) {
  // Refuses a zero or negative denominator, so the modulo below never divides by zero.
  if (denominator <= 0) return false;
  if (choices.properOnly && numerator >= denominator) return false;
  // Example: with noWhole, 6/3 and 4/4 are refused, while 5/3 passes.
  if (choices.noWhole && numerator % denominator == 0) return false;
  return true;
}

bool ProblemKeepsChoices(const DrawnProblem& p, const ProblemChoices& choices) {
  if (!FractionKeepsChoices(p.n1, p.d1, choices) || !FractionKeepsChoices(p.n2, p.d2, choices)) {
    return false;
  }
  switch (choices.denominators) {
    case DenominatorChoice::kLike: return p.d1 == p.d2;
    case DenominatorChoice::kUnlike: return p.d1 != p.d2;
    case DenominatorChoice::kAny: break;
  }
  return true;
}

ChoiceSpace::ChoiceSpace(const RangeLimits& limits, const ProblemChoices& choices, bool subtraction)
    : limits_(limits), choices_(choices), subtraction_(subtraction) {
  // Values outside 1..99 never come from a format that can be drawn; they
  // are held to the tables' bounds all the same.
  for (std::size_t k = 1; k <= 4; ++k) {
    // Clamped to 1..99 so every value indexes the 100-entry tables. Entries outside the ranges
    // stay false, and numerator 0 is free to mean "none" in smallestSecond_.
    limits_.lo[k] = std::max<std::int16_t>(limits_.lo[k], 1);
    limits_.hi[k] = std::min<std::int16_t>(limits_.hi[k], 99);
  }
  const auto& lo = limits_.lo;
  const auto& hi = limits_.hi;
  for (std::int32_t d = lo[3]; d <= hi[3]; ++d) {
    for (std::int32_t n = lo[1]; n <= hi[1]; ++n) {
      first_[At(d)][At(n)] = FractionKeepsChoices(n, d, choices_);
    }
  }
  for (std::int32_t d = lo[4]; d <= hi[4]; ++d) {
    for (std::int32_t n = lo[2]; n <= hi[2]; ++n) {
      second_[At(d)][At(n)] = FractionKeepsChoices(n, d, choices_);
      // Numerators rise, so the first hit is the smallest, and a smaller numerator gives a smaller
      // fraction over the same d2.
      if (second_[At(d)][At(n)] && smallestSecond_[At(d)] == 0) smallestSecond_[At(d)] = n;
    }
  }
  for (std::int32_t d1 = lo[3]; d1 <= hi[3]; ++d1) {
    // The smallest second fraction that may follow a first one over d1:
    // a first fraction has a partner exactly when it lies above it (for a
    // "Subtraction"), or when there is one at all.
    std::int32_t smallN = 0;
    std::int32_t smallD = 1;
    for (std::int32_t d2 = lo[4]; d2 <= hi[4]; ++d2) {
      const std::int32_t n2 = smallestSecond_[At(d2)];
      if (n2 == 0 || !DenominatorsFit(d1, d2)) continue;
      // Cross-multiplied comparison of n2/d2 with smallN/smallD. Example: 1/4 against 1/3 gives
      // 1*3 < 1*4, so 1/4 becomes the smallest.
      if (smallN == 0 || n2 * smallD < smallN * d2) {
        smallN = n2;
        smallD = d2;
      }
    }
    // No second fraction fits this d1 at all. Its firstPartnered_ row and anyPartnered_ entry stay
    // false, so Draw never picks it.
    if (smallN == 0) continue;
    for (std::int32_t n1 = lo[1]; n1 <= hi[1]; ++n1) {
      // For a "Subtraction", n1/d1 has a partner exactly when it lies above the smallest fitting
      // second fraction. Any partner must be smaller than n1/d1, and the smallest is the likeliest
      // to be.
      const bool partnered = first_[At(d1)][At(n1)] && (!subtraction_ || smallN * d1 < n1 * smallD);
      firstPartnered_[At(d1)][At(n1)] = partnered;
      if (partnered) anyPartnered_[At(d1)] = true;
    }
  }
}

// Any first denominator with a partnered fraction makes Count() positive, so no counting is
// needed.
bool ChoiceSpace::Possible() const {
  return std::find(anyPartnered_.begin(), anyPartnered_.end(), true) != anyPartnered_.end();
}

bool ChoiceSpace::DenominatorsFit(std::int32_t d1, std::int32_t d2) const {
  switch (choices_.denominators) {
    case DenominatorChoice::kLike: return d1 == d2;
    case DenominatorChoice::kUnlike: return d1 != d2;
    case DenominatorChoice::kAny: break;
  }
  return true;
}

bool ChoiceSpace::SecondFits(std::int32_t n1, std::int32_t d1, std::int32_t n2,
                             std::int32_t d2) const {
  if (!second_[At(d2)][At(n2)] || !DenominatorsFit(d1, d2)) return false;
  // A "Subtraction" needs n2/d2 below n1/d1: a positive difference.
  return !subtraction_ || n2 * d1 < n1 * d2;
}

bool ChoiceSpace::SecondDenominatorFits(std::int32_t n1, std::int32_t d1, std::int32_t d2) const {
  const std::int32_t smallest = smallestSecond_[At(d2)];
  if (smallest == 0 || !DenominatorsFit(d1, d2)) return false;
  // The smallest numerator gives the smallest second fraction over d2.
  return !subtraction_ || smallest * d1 < n1 * d2;
}

// Counting the whole grid is enough, because entries outside the ranges were never set.
std::uint64_t ChoiceSpace::FractionCount(int side) const {
  const Grid& grid = side == 1 ? first_ : second_;
  std::uint64_t count = 0;
  for (const auto& row : grid)
    count += static_cast<std::uint64_t>(std::count(row.begin(), row.end(), true));
  return count;
}

std::uint64_t ChoiceSpace::CountWithoutDifference() const {
  const auto& lo = limits_.lo;
  const auto& hi = limits_.hi;
  std::array<std::uint64_t, 100> perFirst{};
  std::array<std::uint64_t, 100> perSecond{};
  for (std::int32_t d = lo[3]; d <= hi[3]; ++d) {
    perFirst[At(d)] =
        static_cast<std::uint64_t>(std::count(first_[At(d)].begin(), first_[At(d)].end(), true));
  }
  for (std::int32_t d = lo[4]; d <= hi[4]; ++d) {
    perSecond[At(d)] =
        static_cast<std::uint64_t>(std::count(second_[At(d)].begin(), second_[At(d)].end(), true));
  }
  std::uint64_t count = 0;
  for (std::int32_t d1 = lo[3]; d1 <= hi[3]; ++d1) {
    for (std::int32_t d2 = lo[4]; d2 <= hi[4]; ++d2) {
      // Without the difference the two fractions are independent apart from their denominators.
      // Example: 2 first fractions over 3 and 3 second fractions over 4 add 6 when 3 and 4 fit.
      if (DenominatorsFit(d1, d2)) count += perFirst[At(d1)] * perSecond[At(d2)];
    }
  }
  return count;
}

std::uint64_t ChoiceSpace::Count() const {
  if (!subtraction_) return CountWithoutDifference();
  const auto& lo = limits_.lo;
  const auto& hi = limits_.hi;
  // below[d2][k]: the second numerators over d2 that keep the choices and
  // are at most k.
  std::array<std::array<std::uint64_t, 100>, 100> below{};
  // Running totals over k = 0..99 turn "how many second numerators over d2 are at most k" into one
  // lookup.
  for (std::int32_t d2 = lo[4]; d2 <= hi[4]; ++d2) {
    std::uint64_t running = 0;
    for (std::int32_t k = 0; k <= 99; ++k) {
      if (second_[At(d2)][At(k)]) ++running;
      below[At(d2)][At(k)] = running;
    }
  }
  std::uint64_t count = 0;
  for (std::int32_t d1 = lo[3]; d1 <= hi[3]; ++d1) {
    for (std::int32_t n1 = lo[1]; n1 <= hi[1]; ++n1) {
      if (!first_[At(d1)][At(n1)]) continue;
      for (std::int32_t d2 = lo[4]; d2 <= hi[4]; ++d2) {
        if (!DenominatorsFit(d1, d2)) continue;
        // n2/d2 < n1/d1 exactly when n2 <= (n1 x d2 - 1) / d1.
        const std::int32_t largest = std::min<std::int32_t>((n1 * d2 - 1) / d1, 99);
        if (largest >= 0) count += below[At(d2)][At(largest)];
      }
    }
  }
  return count;
}

DrawnProblem ChoiceSpace::Draw(RandomSource& random) const {
  const auto& lo = limits_.lo;
  const auto& hi = limits_.hi;
  // Picks among the values v of lo..hi for which fits(v) holds: one count,
  // one draw, one walk to the chosen value.
  auto pick = [&random](std::int32_t from, std::int32_t to, auto fits) {
    std::int32_t count = 0;
    for (std::int32_t v = from; v <= to; ++v) count += fits(v) ? 1 : 0;
    // With Count() above 0 this is not reached. Each step below picks among values the previous
    // steps guaranteed, because a partnered n1 leaves some d2, and that d2 some n2.
    if (count == 0) return from;
    // Chooses a position among the fitting values, then walks to it. Example: over 2..6 with 3 and
    // 5 fitting, count is 2 and index 1 returns 5.
    std::int32_t index = DrawBetween(random, 0, count - 1);
    for (std::int32_t v = from; v <= to; ++v) {
      if (fits(v) && index-- == 0) return v;
    }
    return from;
  };
  DrawnProblem p;
  // Drawn as d1, n1, d2, n2, each step narrowed by the ones before it; reordering changes the
  // problems of every seed.
  const std::int32_t d1 = pick(lo[3], hi[3], [&](std::int32_t d) { return anyPartnered_[At(d)]; });
  const std::int32_t n1 =
      pick(lo[1], hi[1], [&](std::int32_t n) { return firstPartnered_[At(d1)][At(n)]; });
  const std::int32_t d2 =
      pick(lo[4], hi[4], [&](std::int32_t d) { return SecondDenominatorFits(n1, d1, d); });
  const std::int32_t n2 =
      pick(lo[2], hi[2], [&](std::int32_t n) { return SecondFits(n1, d1, n, d2); });
  p.n1 = static_cast<std::int16_t>(n1);
  p.n2 = static_cast<std::int16_t>(n2);
  p.d1 = static_cast<std::int16_t>(d1);
  p.d2 = static_cast<std::int16_t>(d2);
  return p;
}

std::string ChoicesConflict(const WorksheetFormat& format, const ProblemChoices& choices) {
  // Default choices impose nothing, so no space is built.
  if (choices == ProblemChoices{}) return {};
  const RangeLimits v = RangeLimitsOf(format);
  const bool subtraction = TypeOf(format) == ProblemType::kSubtraction;
  const ChoiceSpace space(v, choices, subtraction);
  // A proper fraction is never a whole number, so "proper" says it all.
  const char* kept = choices.properOnly ? "proper" : "non-whole";
  for (int side = 1; side <= 2; ++side) {
    // One side with no fraction that keeps the choices makes every problem impossible, whatever
    // the denominators.
    if (space.FractionCount(side) > 0) continue;
    const std::string which = side == 1 ? "the first" : "the second";
    return choices.properOnly ? which + " fraction's ranges hold no proper fraction"
                              : which + " fraction's ranges hold only whole numbers";
  }
  if (space.CountWithoutDifference() == 0) {
    const std::string d1 = RangeWords(v.lo[3], v.hi[3]);
    const std::string d2 = RangeWords(v.lo[4], v.hi[4]);
    if (choices.denominators == DenominatorChoice::kLike) {
      // Example: denominators 2-3 and 4-6 never meet, giving "denominators 2-3 and 4-6 cannot be
      // like".
      if (v.hi[3] < v.lo[4] || v.hi[4] < v.lo[3]) {
        return "denominators " + d1 + " and " + d2 + " cannot be like";
      }
      return std::string("no like denominators keep both fractions ") + kept;
    }
    // Here the choice can only be unlike: with any denominators both nonzero side counts would
    // give a positive product. Two fixed ranges then hold one and the same value, so d1 names it.
    if (v.lo[3] == v.hi[3] && v.lo[4] == v.hi[4]) {
      return "denominators fixed at " + d1 + " cannot be unlike";
    }
    return std::string("unlike denominators cannot keep both fractions ") + kept;
  }
  // Both sides have pairs that fit, so only a "Subtraction" lacking a positive difference can fail
  // here.
  if (!space.Possible()) return "no subtraction with a positive difference keeps the choices";
  return {};
}
