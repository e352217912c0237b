#include "problems/problem_core.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "problems/fraction.h"
#include "records/machine.h"
#include "records/problem_type.h"
#include "screen/number_text.h"
#include "screen/text.h"

namespace {
// The value of a range text when it is a whole number from 1 to 99, else 0.
// Only digits count: a text such as "1x" or "1.0" is no range this program
// wrote, even though its leading number could be read.
std::int16_t RangeValue(const std::string& text) {
  const std::string digits = TrimBlanks(text);
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) return 0;
  const double value = NumericValue(digits);
  if (!(value >= 1.0 && value <= 99.0) || value != std::floor(value)) return 0;
  return static_cast<std::int16_t>(value);
}

}  // namespace

std::int16_t DrawBetween(RandomSource& random, std::int32_t lo, std::int32_t hi) {
  const double r = random.Next();
  std::int32_t value =
      lo + static_cast<std::int32_t>(std::floor(r * static_cast<double>(hi - lo + 1)));
  // A source that ever returned 1.0 would step one past the range.
  if (value > hi) value = hi;
  if (value < lo) value = lo;
  return static_cast<std::int16_t>(value);
}

RangeLimits RangeLimitsOf(const WorksheetFormat& format) {
  RangeLimits values;
  for (std::size_t k = 1; k <= 4; ++k) {
    values.lo[k] = RangeValue(format.ranges[k].min);
    values.hi[k] = RangeValue(format.ranges[k].max);
  }
  return values;
}

void RepairSubtraction(DrawnProblem& p, const RangeLimits& v) {
  // Within one numerator the fractions a/b only grow as b falls (and only
  // shrink as b rises), so the first denominator that the search would stop
  // at is worked out directly instead of being tried one by one: the same
  // pair, but at most about 99 steps per search instead of 99 x 99 for the
  // tightest ranges.
  const std::int32_t sN = v.lo[2];
  const std::int32_t sD = v.hi[4];
  if (sN < 1) return;
  for (std::int32_t a = p.n1; a <= v.hi[1]; ++a) {
    // The largest b with a/b > sN/sD, that is b x sN < a x sD.
    const std::int32_t b = std::min<std::int32_t>(p.d1, (a * sD - 1) / sN);
    if (b >= v.lo[3] && b >= 1) {
      p.n1 = static_cast<std::int16_t>(a);
      p.d1 = static_cast<std::int16_t>(b);
      break;
    }
  }
  const std::int32_t fN = p.n1;
  const std::int32_t fD = p.d1;
  if (fN < 1) return;
  for (std::int32_t a = p.n2; a >= v.lo[2]; --a) {
    // The smallest b with a/b < fN/fD, that is b x fN > a x fD.
    const std::int32_t b = std::max<std::int32_t>(p.d2, a * fD / fN + 1);
    if (b <= v.hi[4]) {
      p.n2 = static_cast<std::int16_t>(a);
      p.d2 = static_cast<std::int16_t>(b);
      break;
    }
  }
}

bool FormatCanBeDrawn(const WorksheetFormat& format) {
  const ProblemType type = TypeOf(format);
  if (type == ProblemType::kUnknown) return false;
  if (format.acrossCount < 3 || format.acrossCount > 5) return false;
  if (format.downCount < 3 || format.downCount > 10) return false;
  const RangeLimits v = RangeLimitsOf(format);
  for (std::size_t k = 1; k <= 4; ++k) {
    const std::int16_t digits = format.digits[k];
    if (digits != 1 && digits != 2) return false;
    const std::int16_t floor = digits == 1 ? 1 : 10;
    const std::int16_t ceiling = digits == 1 ? 9 : 99;
    if (v.lo[k] < floor || v.hi[k] > ceiling || v.lo[k] > v.hi[k]) return false;
  }
  if (type == ProblemType::kSubtraction &&
      CompareFractions(v.hi[1], v.lo[3], v.lo[2], v.hi[4]) <= 0) {
    return false;
  }
  return true;
}

void SetProblem(ProblemSet& problems, ProblemType type, std::size_t page, std::size_t row,
                std::size_t column, const DrawnProblem& p) {
  auto& t = problems.tables;
  t[1][page][row][column] = p.n1;
  t[2][page][row][column] = p.n2;
  t[3][page][row][column] = p.d1;
  t[4][page][row][column] = p.d2;
  if (type == ProblemType::kComparison) {
    const int order = CompareFractions(p.n1, p.d1, p.n2, p.d2);
    t[5][page][row][column] = order < 0 ? kLess : (order > 0 ? kGreater : kEqual);
    t[6][page][row][column] = 1;
    return;
  }
  std::int32_t numerator = 0;
  std::int32_t denominator = 0;
  if (type == ProblemType::kAddition) {
    numerator = p.n1 * p.d2 + p.n2 * p.d1;
    denominator = p.d1 * p.d2;
  } else if (type == ProblemType::kSubtraction) {
    numerator = p.n1 * p.d2 - p.n2 * p.d1;
    denominator = p.d1 * p.d2;
  } else if (type == ProblemType::kMultiplication) {
    numerator = p.n1 * p.n2;
    denominator = p.d1 * p.d2;
  } else {
    numerator = p.n1 * p.d2;
    denominator = p.n2 * p.d1;
  }
  auto n = static_cast<std::int16_t>(numerator);
  auto d = static_cast<std::int16_t>(denominator);
  ReduceFraction(n, d);
  t[5][page][row][column] = n;
  t[6][page][row][column] = d;
}
