// Exact fractions for the oracle, written here on purpose: the oracle checks
// the program's arithmetic and shares none of it.
#pragma once

#include <cstdint>
#include <numeric>
#include <string>

struct Q {
  std::int64_t n = 0;
  std::int64_t d = 1;  // above 0 once made by Make

  static Q Make(std::int64_t n, std::int64_t d) {
    if (d < 0) {
      n = -n;
      d = -d;
    }
    const std::int64_t g = std::gcd(n < 0 ? -n : n, d);
    return g == 0 ? Q{0, 1} : Q{n / g, d / g};
  }
  bool Whole() const { return d == 1; }
  std::string Text() const { return std::to_string(n) + "/" + std::to_string(d); }
};

inline bool operator==(Q a, Q b) { return a.n * b.d == b.n * a.d; }
inline bool operator<(Q a, Q b) { return a.n * b.d < b.n * a.d; }
inline Q operator+(Q a, Q b) { return Q::Make(a.n * b.d + b.n * a.d, a.d * b.d); }
inline Q operator-(Q a, Q b) { return Q::Make(a.n * b.d - b.n * a.d, a.d * b.d); }
inline Q operator*(Q a, Q b) { return Q::Make(a.n * b.n, a.d * b.d); }
inline Q operator/(Q a, Q b) { return Q::Make(a.n * b.d, a.d * b.n); }
