/*
 * Keeps four 64-bit words of generator state. A seed is spread over them by SplitMix, NextBits
 * steps them with shifts, xors and rotations, and Next scales the top 53 bits to a fraction in [0,
 * 1).
 */
#include "platform/system_random.h"

#include <random>

namespace {
// k must be 1 to 63, because a shift by 64 is undefined; only 7 and 45 are passed.
std::uint64_t RotateLeft(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

// Spreads one seed over the whole state, so that near seeds (a clock read a
// second apart) give unrelated sequences.
std::uint64_t SplitMix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

void Spread(std::uint64_t seed, std::array<std::uint64_t, 4>& state) {
  for (std::uint64_t& word : state) word = SplitMix(seed);
}
}  // namespace

SystemRandom::SystemRandom() {
  std::random_device device;
  // Two 32-bit draws are joined into one 64-bit seed.
  Spread((static_cast<std::uint64_t>(device()) << 32) ^ device(), state_);
}

void SystemRandom::Seed(std::uint64_t seed) { Spread(seed, state_); }

std::uint64_t SystemRandom::NextBits() {
  std::uint64_t result = RotateLeft(state_[1] * 5, 7) * 9;
  std::uint64_t t = state_[1] << 17;
  state_[2] ^= state_[0];
  state_[3] ^= state_[1];
  state_[1] ^= state_[2];
  state_[0] ^= state_[3];
  state_[2] ^= t;
  state_[3] = RotateLeft(state_[3], 45);
  return result;
}

// Keeping 53 bits, each a multiple of 2^-53, makes the largest result 1 - 2^-53, so 1.0 never
// comes out.
double SystemRandom::Next() { return static_cast<double>(NextBits() >> 11) * 0x1.0p-53; }
