/*
 * Replaces repeated problems. MakeDistinct keeps a set of the number keys seen so far in reading
 * order. A repeat is handed to RangeWalk, which steps through the ranges like an odometer until it
 * finds a problem that keeps the choices and is not yet held. The ProblemSet overload flattens the
 * tables page by page, row by row, across each row, then runs the vector form. It then writes
 * back, through SetProblem, only the places whose numbers changed. The count of what the ranges
 * allow comes from ChoiceSpace with the distinct flag cleared.
 */
#include "problems/distinct_problems.h"

#include <algorithm>
#include <set>
#include <tuple>

#include "problems/fraction.h"
#include "problems/problem_choices.h"
#include "records/problem_type.h"

namespace {

using Key = std::tuple<std::int16_t, std::int16_t, std::int16_t, std::int16_t>;

// Only equality and the set's ordering use the key, so the order of its fields matters to nothing
// else.
Key KeyOf(const DrawnProblem& p) { return {p.n1, p.n2, p.d1, p.d2}; }

// The distinct flag is cleared before the choices count or judge problems, so they are seen
// without it.
ProblemChoices DrawingChoices(ProblemChoices choices) {
  choices.distinct = false;
  return choices;
}

// The problems of the ranges in one fixed order: d1, n1, d2, n2, the last
// turning fastest, each back to its range's start past its end.
class RangeWalk {
 public:
  // The limits are indexed 1 for n1, 2 for n2, 3 for d1 and 4 for d2.
  RangeWalk(const RangeLimits& limits, const DrawnProblem& from) : v_(limits) {
    // A drawn problem may stand outside its ranges (a repaired subtraction's
    // second numerator): the walk starts from the nearest place within them.
    p_ = from;
    Clamp(p_.n1, 1);
    Clamp(p_.n2, 2);
    Clamp(p_.d1, 3);
    Clamp(p_.d2, 4);
  }
  const DrawnProblem& Current() const { return p_; }
  // n2 turns fastest, then d2, then n1, then d1. Once all four have gone round, the walk is back
  // at its clamped start, a full cycle being the product of the range sizes.
  void Next() {
    if (Step(p_.n2, 2)) return;
    if (Step(p_.d2, 4)) return;
    if (Step(p_.n1, 1)) return;
    Step(p_.d1, 3);
  }

 private:
  void Clamp(std::int16_t& value, std::size_t k) const {
    value = std::clamp(value, v_.lo[k], v_.hi[k]);
  }
  // One step of a number; false when it went round to its start.
  bool Step(std::int16_t& value, std::size_t k) const {
    if (value < v_.hi[k]) {
      ++value;
      return true;
    }
    value = v_.lo[k];
    return false;
  }
  RangeLimits v_;
  DrawnProblem p_;
};

}  // namespace

std::uint64_t DistinctProblemsAllowed(const WorksheetFormat& format,
                                      const ProblemChoices& choices) {
  // The subtraction flag makes the count take only pairs whose difference is positive.
  const ChoiceSpace space(RangeLimitsOf(format), DrawingChoices(choices),
                          TypeOf(format) == ProblemType::kSubtraction);
  return space.Count();
}

std::string DistinctShortfall(const WorksheetFormat& format, std::uint64_t wanted,
                              const ProblemChoices& choices) {
  if (!choices.distinct) return {};
  const std::uint64_t allowed = DistinctProblemsAllowed(format, choices);
  // For example, with 1 allowed and 3 wanted: "the ranges allow only 1 different problem, 3 are
  // needed".
  if (allowed >= wanted) return {};
  return "the ranges allow only " + std::to_string(allowed) + " different problem" +
         (allowed == 1 ? "" : "s") + ", " + std::to_string(wanted) + " are needed";
}

void MakeDistinct(const WorksheetFormat& format, const ProblemChoices& choices,
                  std::vector<DrawnProblem>& problems) {
  const RangeLimits v = RangeLimitsOf(format);
  const ProblemChoices drawing = DrawingChoices(choices);
  const bool subtraction = TypeOf(format) == ProblemType::kSubtraction;
  // For example, ranges 1-3, 1-3, 2-4 and 2-4 give 3^4 = 81 places. A range with max below min
  // gives 0, and then no walk step is made.
  std::uint64_t places = 1;
  for (std::size_t k = 1; k <= 4; ++k) {
    places *= static_cast<std::uint64_t>(std::max(0, v.hi[k] - v.lo[k] + 1));
  }
  auto keeps = [&](const DrawnProblem& p) {
    if (!ProblemKeepsChoices(p, drawing)) return false;
    // A subtraction also needs its first fraction above its second.
    return !subtraction || CompareFractions(p.n1, p.d1, p.n2, p.d2) > 0;
  };
  std::set<Key> held;
  for (DrawnProblem& p : problems) {
    // The first time a key appears, its problem stays as drawn, without being checked against the
    // choices.
    if (held.insert(KeyOf(p)).second) continue;
    // One round of the ranges at most: the count said a free problem exists.
    RangeWalk walk(v, p);
    // Next runs before each check, so the walk tries every other place and, as its last, the
    // clamped start. If nothing is free, p stays the repeat.
    for (std::uint64_t step = 0; step < places; ++step) {
      walk.Next();
      const DrawnProblem& q = walk.Current();
      if (keeps(q) && held.count(KeyOf(q)) == 0) {
        p = q;
        break;
      }
    }
    // The replacement is held too, so a later copy of it is also replaced.
    held.insert(KeyOf(p));
  }
}

void MakeDistinct(const WorksheetFormat& format, const ProblemChoices& choices, ProblemSet& set) {
  // The tables are indexed from 1; counts are pulled into 0 to 5 pages and 0 to 10 rows and
  // columns, so the loops stay inside them.
  const auto pages = static_cast<std::size_t>(std::clamp<int>(set.pageCount, 0, 5));
  const auto down = static_cast<std::size_t>(std::clamp<int>(format.downCount, 0, 10));
  const auto across = static_cast<std::size_t>(std::clamp<int>(format.acrossCount, 0, 10));
  std::vector<DrawnProblem> problems;
  problems.reserve(pages * down * across);
  auto& t = set.tables;
  for (std::size_t page = 1; page <= pages; ++page) {
    for (std::size_t i = 1; i <= down; ++i) {
      for (std::size_t j = 1; j <= across; ++j) {
        problems.push_back(
            {t[1][page][i][j], t[2][page][i][j], t[3][page][i][j], t[4][page][i][j]});
      }
    }
  }
  // The drawn problems are kept aside so that only changed places are written back below.
  const std::vector<DrawnProblem> drawn = problems;
  MakeDistinct(format, choices, problems);
  const ProblemType type = TypeOf(format);
  std::size_t k = 0;
  for (std::size_t page = 1; page <= pages; ++page) {
    for (std::size_t i = 1; i <= down; ++i) {
      for (std::size_t j = 1; j <= across; ++j, ++k) {
        // SetProblem rewrites a changed place and, by the header's account, its answer. Unchanged
        // places are not touched.
        if (KeyOf(problems[k]) != KeyOf(drawn[k])) SetProblem(set, type, page, i, j, problems[k]);
      }
    }
  }
}
