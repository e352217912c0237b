// The real random source: xoshiro256**, a fast 64-bit generator with good
// statistics, giving fractions with all 53 bits of a double.
#pragma once

#include <array>
#include <cstdint>

#include "records/machine.h"

class SystemRandom : public RandomSource {
 public:
  // Seeded from the operating system until the program seeds it itself.
  SystemRandom();
  void Seed(std::uint64_t seed) override;
  double Next() override;
  std::uint64_t NextBits();

 private:
  std::array<std::uint64_t, 4> state_{};
};
