// Time to draw a whole print job, the largest there is (5 pages of 10 rows by
// 5 columns, 250 problems), for plain ranges and for the tightest
// "Subtraction" ranges the range editor still accepts, where nearly every
// problem needs the repair search; then with problem choices, where each job
// first counts what the ranges allow and every number is picked among the
// values that keep the choices.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "problems/job_problems.h"
#include "problems/problem_core.h"
#include "testkit/test_machine.h"

namespace {
struct Case {
  const char* what;
  const char* type;
  NumberRange ranges[4];  // numbers 1 to 4
  std::int16_t digits[4];
  ProblemChoices choices{};
};

WorksheetFormat FormatOf(const Case& c) {
  WorksheetFormat format;
  format.problemType = c.type;
  format.acrossCount = 5;
  format.downCount = 10;
  for (std::size_t k = 1; k <= 4; ++k) {
    format.ranges[k] = c.ranges[k - 1];
    format.digits[k] = c.digits[k - 1];
  }
  return format;
}
}  // namespace

int main() {
  const Case cases[] = {
      {"Addition, 10-99 everywhere",
       "Addition",
       {{"10", "99"}, {"10", "99"}, {"10", "99"}, {"10", "99"}},
       {2, 2, 2, 2}},
      {"Division, 10-99 everywhere",
       "Division",
       {{"10", "99"}, {"10", "99"}, {"10", "99"}, {"10", "99"}},
       {2, 2, 2, 2}},
      {"Subtraction, 1-9 everywhere",
       "Subtraction",
       {{"1", "9"}, {"1", "9"}, {"1", "9"}, {"1", "9"}},
       {1, 1, 1, 1}},
      // Largest first fraction 99/10 just above the smallest second 98/10:
      // almost every draw is repaired, the first search walking N1 up to 99.
      {"Subtraction, 10-99/10-99 - 98-99/10-10",
       "Subtraction",
       {{"10", "99"}, {"98", "99"}, {"10", "99"}, {"10", "10"}},
       {2, 2, 2, 2}},
      // Smallest second fraction 98/99 just below the largest first 99/99 ...
      {"Subtraction, 10-99/99-99 - 98-99/99-99",
       "Subtraction",
       {{"10", "99"}, {"98", "99"}, {"99", "99"}, {"99", "99"}},
       {2, 2, 2, 2}},
      // ... and with the second fraction's search running down from 99/10.
      {"Subtraction, 10-11/10-99 - 10-99/10-99",
       "Subtraction",
       {{"10", "11"}, {"10", "99"}, {"10", "99"}, {"10", "99"}},
       {2, 2, 2, 2}},
      {"Subtraction, one fixed denominator 8",
       "Subtraction",
       {{" 2", "9"}, {"1", " 8"}, {"8", "8"}, {"8", "8"}},
       {1, 1, 1, 1}},
      {"Addition, 10-99, like proper non-whole",
       "Addition",
       {{"10", "99"}, {"10", "99"}, {"10", "99"}, {"10", "99"}},
       {2, 2, 2, 2},
       {.denominators = DenominatorChoice::kLike, .properOnly = true, .noWhole = true}},
      {"Subtraction, 10-99, unlike proper",
       "Subtraction",
       {{"10", "99"}, {"10", "99"}, {"10", "99"}, {"10", "99"}},
       {2, 2, 2, 2},
       {.denominators = DenominatorChoice::kUnlike, .properOnly = true}},
      // A handful of problems left: 90-98 over 97-99 against 10/11.
      {"Subtraction, 90-99/97-99 - 10-12/10-11, proper",
       "Subtraction",
       {{"90", "99"}, {"10", "12"}, {"97", "99"}, {"10", "11"}},
       {2, 2, 2, 2},
       {.properOnly = true}},
  };
  constexpr int kJobs = 2000;
  std::printf("%-42s %10s %10s %10s   (microseconds per job of 250 problems)\n",
              "ranges (numbers 1/3 - 2/4)", "mean", "median", "99th pct");
  for (const Case& c : cases) {
    const WorksheetFormat format = FormatOf(c);
    if (!FormatCanBeDrawn(format)) {
      std::printf("%-42s refused\n", c.what);
      continue;
    }
    TestRandom random;
    random.Seed(20261212);
    std::vector<double> times;
    std::int64_t checksum = 0;
    for (int job = 0; job < kJobs; ++job) {
      ProblemSet set;
      const auto start = std::chrono::steady_clock::now();
      DrawProblems(format, 5, random, set, c.choices);
      const auto stop = std::chrono::steady_clock::now();
      times.push_back(std::chrono::duration<double, std::micro>(stop - start).count());
      checksum += set.tables[5][5][10][5];
    }
    double sum = 0;
    for (double t : times) sum += t;
    std::sort(times.begin(), times.end());
    std::printf("%-42s %10.1f %10.1f %10.1f   (checksum %lld)\n", c.what, sum / kJobs,
                times[times.size() / 2], times[times.size() * 99 / 100],
                static_cast<long long>(checksum));
  }
  return 0;
}
